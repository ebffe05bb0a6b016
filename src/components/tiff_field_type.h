#pragma once
// The data type libtiff records for a tag, as a plain number. For a tag it
// does not know, libtiff keeps whatever type code the file states, which can
// lie outside TIFFDataType; holding that in the enum is undefined in C++, so
// the conversion happens in C.
#include <tiffio.h>

#ifdef __cplusplus
extern "C" {
#endif

int TiffFieldTypeCode(const TIFFField* field);

#ifdef __cplusplus
}
#endif
