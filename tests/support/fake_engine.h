#pragma once
// A document engine over fields given as data, and dictionary texts the
// signing kit would never write.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/message_format.h"
#include "components/document_engine.h"
#include "crypto/blowfish.h"
#include "crypto/format_keys.h"

namespace kv::test {

// An engine over fields given as data: dictionary texts the kit would never
// write, fields of other types or on no page.
class FakeEngine : public DocumentEngine {
 public:
  struct Field {
    std::string name, value;
    std::int32_t type = kFieldSignature;
    std::int32_t page = 1;
  };
  FakeEngine() = default;
  explicit FakeEngine(std::vector<Field> fields) : fields(std::move(fields)) {}

  std::int32_t LoadFromFile(const std::string& path) override { return 1; }
  std::int32_t IsEncrypted() const override { return 0; }
  std::int32_t UnlockForReading() override { return 1; }
  void SetCoordinateOrigin(std::int32_t) override {}
  std::int32_t FormFieldCount() const override { return static_cast<std::int32_t>(fields.size()); }
  std::int32_t FormFieldType(std::int32_t f) const override { return At(f).type; }
  std::int32_t FormFieldPage(std::int32_t f) override { return At(f).page; }
  std::string FormFieldName(std::int32_t f) const override { return At(f).name; }
  std::string FormFieldValue(std::int32_t f) const override { return At(f).value; }
  std::int32_t PageRotation() const override { return 0; }
  double FormFieldGeometry(std::int32_t, std::int32_t item) const override { return 10.0 * (item + 1); }
  double PageWidth() const override { return 100; }
  double PageHeight() const override { return 100; }

  std::vector<Field> fields;

 private:
  const Field& At(std::int32_t f) const { return fields.at(static_cast<std::size_t>(f - 1)); }
};

// A Standard-method dictionary around `container`, enciphered as the signing side does.
inline std::string StandardDictionary(std::string container) {
  container.insert(0, (8 - container.size() % 8) % 8, ' ');  // blanks in front, as signed
  SecretBytes key = BuiltInFormatKey(FormatKey::Standard);
  Bytes data = ToBytes(container);
  EXPECT_TRUE(BlowfishEncryptEcb(key.data(), key.size(), data.data(), data.size(), data.data()));
  std::string hex;
  for (std::uint8_t b : data) hex += FormatText("%02X", {b});
  return "<<\n/Filter /Valdrone.Seal\n/ValdroneCipheredData (" + hex +
         ")\n/ValdroneXMLInfo (x<METHOD_INFO>Standard</METHOD_INFO>)\n>>";
}

}  // namespace kv::test
