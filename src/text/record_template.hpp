#pragma once
// The record writer: turns a record template and its values into text.
//
// Template items, separated by commas (blanks and tabs between items carry no
// meaning): 'text' (a doubled apostrophe stands for one), nHc (the n
// characters after H), nX (move n columns right; blanks appear only when
// something follows on the same line), / (end the line; after a text no
// comma is needed), Iw, Fw.d, Aw, r(items) and rFw.d / rIw / rAw (repeat).
//
// Items are taken left to right; each I, F or A item takes the next value.
// When the values are used up, processing goes on up to the next I, F or A
// item or the end of the template, so trailing texts and line ends are
// written.
//
// format_record returns the lines joined by CR LF, without a line end after
// the last line: a normal record adds one, a prompt leaves the line open.
// "(/,'x')" gives "\r\nx"; "('x',/)" gives "x\r\n"; "(6X,72(1H-))" gives six
// blanks and 72 dashes.
//
// A template that is malformed, or whose value kinds do not match its items,
// is a programming error: format_record throws std::logic_error.

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "text/field_value.hpp"

namespace brevantis {

std::string format_record(std::string_view tmpl, std::span<const FieldValue> values);

inline std::string format_record(std::string_view tmpl, std::initializer_list<FieldValue> values = {}) {
  return format_record(tmpl, std::span<const FieldValue>(values.begin(), values.size()));
}

inline constexpr std::string_view kLineEnd = "\r\n";

}  // namespace brevantis
