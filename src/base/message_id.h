#pragma once
// The ids of the program's user-visible texts. The numbers are the signing
// product's string ids (2000 to 2055) and our own (from 2100); scripts read
// them from the command-line tool's output, so they never change.
namespace kv {

enum class MessageId : int {
  OutsideTable = 0,  // a text of its own, e.g. a component's or a settings problem

  Caption = 2000,  // the caption of every message box
  NoPadFound = 2003,
  PadDriverNotInstalled = 2004,
  InkViewErrors = 2005,
  TiffSealInitFailed = 2007,
  PdfSealInitFailed = 2009,
  SpecifiedFileNotADocument = 2012,
  PdfEngineLoadFailed = 2013,
  TiffUnreadable = 2014,
  TiffEngineLoadFailed = 2015,
  PdfDisplayLoadFailed = 2016,
  UnknownPad = 2017,
  PadNotInitialised = 2018,
  PleaseSign = 2019,
  CaptureFailed = 2020,
  SignDataUnreadable = 2021,
  NotADocument = 2022,
  DocumentEngineLoadFailed = 2023,
  DisplayLoadFailed = 2024,
  KeyLoadFailed = 2025,
  KeyDoesNotMatchOrWrongPassword = 2026,
  PrepareSignDataFailed = 2027,
  SignDataNotConverted = 2028,
  SignDataNotStored = 2029,
  SelectExportFolder = 2030,
  KeyDoesNotMatchSignature = 2031,
  ExportFailedFor = 2032,
  KeyDoesNotMatchDocument = 2033,
  ExportSummary = 2036,
  NoSignatureFields = 2037,
  PrepareSignDataFailedFor = 2038,
  NotYetSigned = 2039,
  XmlParserMissing = 2040,
  NoDocumentLoaded = 2041,
  NoValidKey = 2042,
  FieldValid = 2043,
  WrongPassword = 2044,
  FieldInvalid = 2045,
  PdfUnreadable = 2046,
  NotSigned = 2047,
  NotIntact = 2048,
  Intact = 2049,
  CheckFailed = 2050,
  NotATiff = 2051,
  UnknownCheckError = 2052,
  ExtractedPdfNotSaved = 2053,
  BiometricDataUnreadable = 2054,
  PemKeyNotSupported = 2055,

  // Ours: limits a document reached, documents that need a password, and
  // what a signature leaves out of the document.
  TooManySignatureFields = 2100,
  TooManyTiffPages = 2101,
  NotWholeDocumentSigned = 2102,
  NeedsPassword = 2103,
};

inline constexpr int ToInt(MessageId id) { return static_cast<int>(id); }

}  // namespace kv
