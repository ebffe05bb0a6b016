/*
 * Declares the seal component that reads a TIFF page's signatures from its signature table tag and
 * checks the stored digest against the image data; the signature queries all read the page chosen
 * by SelectPage.
 */
#pragma once
// The TIFF seal component on libtiff, reading the TIFF from memory.
#include "components/tiff_seal.h"
#include "components/tiff_signature_table.h"

namespace kv {

class LibtiffTiffSeal : public TiffSeal {
 public:
  Status GetSignatureCount(const GlobalBlock& tiff, std::int32_t& count) override;
  Status GetSignatureData(const GlobalBlock& tiff, Bytes& data, std::string& identity,
                          std::string& timeText, std::optional<std::int32_t>& status,
                          std::int32_t index) override;
  Status GetSignatureRect(const GlobalBlock& tiff, std::int32_t index, MarkRect& rect) override;
  Status SelectPage(std::int32_t page) override;
  Status CheckTiff(const GlobalBlock& tiff, std::int32_t& result, const ByteProgress& progress = {}) override;

 private:
  Status PageSignatures(const GlobalBlock& tiff, std::vector<TiffSignature>& signatures) const;
  Status PageSignature(const GlobalBlock& tiff, std::int32_t index, TiffSignature& signature) const;

  // The page the signature queries read, counted from 1; SelectPage refuses anything below 1.
  std::int32_t page_ = 1;
};

}  // namespace kv
