/*
 * Checks that SecretText and SecretBytes keep their contents in a separate heap buffer rather than
 * inside the object. It also checks that a move hands that buffer over and empties the source,
 * that Copy makes a distinct buffer, and that destruction, Take and Clear leave no copy of the
 * text behind. HoldsInside and PointsInside look only at an object's own sizeof(T) bytes, which is
 * how inline storage is told apart from heap storage.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>

#include "base/secret.h"

namespace kv {
namespace {

// Whether `text` occurs in the bytes of `object` itself (not what it points to).
template <typename T>
bool HoldsInside(const T& object, std::string_view text) {
  const auto* bytes = reinterpret_cast<const char*>(&object);
  return std::string_view(bytes, sizeof(T)).find(text) != std::string_view::npos;
}

// Returns true when address lies within [&object, &object + sizeof(T)), that is, when the object
// stores that data inline.
template <typename T>
bool PointsInside(const T& object, const void* address) {
  const auto* begin = reinterpret_cast<const char*>(&object);
  const auto* at = static_cast<const char*>(address);
  return at >= begin && at < begin + sizeof(T);
}

TEST(SecretText, EvenAShortTextLivesOnTheHeapAndAMoveHandsTheBufferOver) {
  // "pw7" is short enough that std::string would keep it inline, so both lengths are tried to show
  // that SecretText never does.
  for (std::string_view password : {std::string_view("pw7"), std::string_view("a much longer pass phrase")}) {
    SCOPED_TRACE(password);
    SecretText first(password);
    ASSERT_NE(first.buffer(), nullptr);
    EXPECT_FALSE(PointsInside(first, first.buffer()));
    EXPECT_FALSE(HoldsInside(first, password));
    EXPECT_EQ(first.view(), password);
    EXPECT_EQ(first.c_str()[first.size()], '\0');

    const char* heap = first.buffer();
    SecretText second(std::move(first));
    EXPECT_EQ(second.buffer(), heap);  // no copy made on the way
    EXPECT_EQ(first.buffer(), nullptr);
    EXPECT_TRUE(first.empty());
    EXPECT_FALSE(HoldsInside(first, password));

    SecretText third;
    third = std::move(second);
    EXPECT_EQ(third.buffer(), heap);
    EXPECT_EQ(second.buffer(), nullptr);
    EXPECT_EQ(third.view(), password);
  }
}

TEST(SecretText, NothingIsLeftInTheObjectOnceDestroyed) {
  // Placement new into local storage lets the bytes be read after the destructor runs without
  // touching freed memory.
  alignas(SecretText) unsigned char storage[sizeof(SecretText)];
  auto* secret = new (storage) SecretText("hunter2");
  EXPECT_EQ(secret->view(), "hunter2");
  secret->~SecretText();
  EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(storage), sizeof storage).find("hunter2"),
            std::string_view::npos);
}

TEST(SecretText, TakeWipesTheSourceEvenInsideAShortString) {
  std::string typed = "pw7";  // short enough to sit inside the string object
  // Guards the premise: if this standard library kept "pw7" on the heap, the wipe check below
  // would prove nothing.
  ASSERT_TRUE(PointsInside(typed, typed.data()));
  SecretText taken = SecretText::Take(typed);
  EXPECT_EQ(taken.view(), "pw7");
  EXPECT_TRUE(typed.empty());
  EXPECT_FALSE(HoldsInside(typed, "pw7"));

  SecretText copy = taken.Copy();
  EXPECT_NE(copy.buffer(), taken.buffer());
  EXPECT_EQ(copy.view(), taken.view());
  copy.Clear();
  EXPECT_TRUE(copy.empty());
  EXPECT_EQ(taken.view(), "pw7");
}

TEST(SecretBytes, AMoveHandsTheBufferOverAndEmptiesTheSource) {
  SecretBytes first(Bytes{1, 2, 3, 4});
  const std::uint8_t* heap = first.data();
  SecretBytes second(std::move(first));
  EXPECT_EQ(second.data(), heap);
  EXPECT_TRUE(first.empty());
  SecretBytes third = second.Copy();
  EXPECT_NE(third.data(), second.data());
  EXPECT_EQ(Bytes(third.span().begin(), third.span().end()), (Bytes{1, 2, 3, 4}));
}

}  // namespace
}  // namespace kv
