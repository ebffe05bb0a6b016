/*
 * Tests ParseSignatureInfo, which fills a SignatureInfo from the children of a single
 * SIGNATURE_INFO root element. Each test starts from a preset in which every field holds its own
 * marker, so a field the parse left alone can be told from one it wrote. On failure the whole info
 * must still equal the preset. Entity references, CDATA sections and nested markup are expected to
 * come back as their decoded text.
 */
#include "biometric/signature_info.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

// Each marker differs from every value the test texts contain.
SignatureInfo Preset() { return {"v?", "t?", "m?", "u?", "pc?", "id?"}; }

bool operator==(const SignatureInfo& a, const SignatureInfo& b) {
  return a.version == b.version && a.timestamp == b.timestamp && a.padType == b.padType &&
         a.user == b.user && a.pc == b.pc && a.padId == b.padId;
}

TEST(ParseSignatureInfo, ReadsTheChildrenOfTheOneRoot) {
  const std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<SIGNATURE_INFO>\n"
      "  <SIGN_TIME>240131120000</SIGN_TIME>\n"
      "  <PADMODEL> Sigma </PADMODEL>\n"
      "  <VERSION>2.1</VERSION>\n"
      "  <USERID>J&#xFC;rgen &amp; Co</USERID>\n"
      "  <MACHINE><![CDATA[PC<7>]]></MACHINE>\n"
      "  <PADID><b>12</b>34</PADID>\n"
      "</SIGNATURE_INFO>";
  SignatureInfo info = Preset();
  ASSERT_EQ(ParseSignatureInfo(xml, info), kOk);
  EXPECT_EQ(info.timestamp, "240131120000");
  // Blanks around the element text are trimmed.
  EXPECT_EQ(info.padType, "Sigma");
  EXPECT_EQ(info.version, "2.1");
  EXPECT_EQ(info.user, "J\xc3\xbcrgen & Co");
  EXPECT_EQ(info.pc, "PC<7>");
  EXPECT_EQ(info.padId, "1234");  // the element's whole text
}

TEST(ParseSignatureInfo, MissingChildKeepsItsValue) {
  SignatureInfo info = Preset();
  ASSERT_EQ(
      ParseSignatureInfo("<SIGNATURE_INFO><USERID>bob</USERID><PADID/></SIGNATURE_INFO>", info),
      kOk);
  SignatureInfo expected = Preset();
  expected.user = "bob";
  // An empty element writes an empty string over the marker; only an absent one keeps it.
  expected.padId = "";
  EXPECT_TRUE(info == expected);
}

TEST(ParseSignatureInfo, ReadsNothingWithoutExactlyOneRoot) {
  const char* texts[] = {
      "",                                     // nothing
      "<OTHER><USERID>bob</USERID></OTHER>",  // no root of that name
      "<OTHER><SIGNATURE_INFO><USERID>bob</USERID></SIGNATURE_INFO></OTHER>",  // not at the top
      ("<SIGNATURE_INFO><USERID>a</USERID></SIGNATURE_INFO>"
       "<SIGNATURE_INFO><USERID>b</USERID></SIGNATURE_INFO>"),                // two roots
      "<SIGNATURE_INFO><USERID>bob</USERID>",                                // unclosed
      "<SIGNATURE_INFO><USERID>bob</USERID></SIGNATURE_INFO>trailing text",  // not well-formed
  };
  for (const char* xml : texts) {
    SignatureInfo info = Preset();
    EXPECT_EQ(ParseSignatureInfo(xml, info), kFail) << xml;
    // Nothing is written on failure, even a field that was read before the fault showed up, as in
    // the two-roots case.
    EXPECT_TRUE(info == Preset()) << xml;
  }
}

}  // namespace
}  // namespace kv
