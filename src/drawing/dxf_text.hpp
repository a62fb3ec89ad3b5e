#pragma once
// A text as the value of a DXF group in the code page the drawing declares
// ($DWGCODEPAGE ANSI_1252, as dxflib writes it): one line (a line end would
// end the value and let the rest read as group codes), the diameter,
// plus-minus and degree signs as DXF's %%c, %%p and %%d, every other character that
// Windows-1252 holds as its byte there, and the rest as \U+XXXX, which DXF
// readers turn back into the character. Bytes that are no UTF-8 become '?'.

#include <string>

namespace brevantis {

std::string dxf_text(const std::string& utf8);

}  // namespace brevantis
