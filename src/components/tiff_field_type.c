/*
 * Returns libtiff's recorded type as an int, converted in C.
 */
#include "components/tiff_field_type.h"

int TiffFieldTypeCode(const TIFFField* field) { return (int)TIFFFieldDataType(field); }
