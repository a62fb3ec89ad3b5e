#include "coupler/design_file.hpp"

#include <toml++/toml.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <type_traits>
#include <variant>
#include <vector>

#include "coupler/key_depth_check.hpp"
#include "coupler/length_text.hpp"
#include "coupler/plain_text_check.hpp"

namespace brevantis {

namespace {

using Slot = std::variant<Given<double> DesignFile::*, Given<int64_t> DesignFile::*, Given<std::string> DesignFile::*,
                          Given<bool> DesignFile::*, GivenLength DesignFile::*>;

struct KeyRow {
  std::string_view name;
  Slot slot;
  // A surface roughness: without its own unit in micro-inches, or in
  // micrometres in a millimetre file.
  bool fine = false;
};

struct SectionRow {
  std::string_view path;  // "coupler.superimposed"
  Place DesignFile::*place;
  bool DesignFile::*present;
  std::vector<KeyRow> keys;
};

// Every section and every key a design file may hold.
const std::vector<SectionRow>& sections() {
  static const std::vector<SectionRow> rows{
      {"coupler",
       &DesignFile::coupler,
       &DesignFile::has_coupler,
       {{"law", &DesignFile::law},
        {"coupling_db", &DesignFile::coupling_db},
        {"apertures", &DesignFile::apertures},
        {"spacing_correction_percent", &DesignFile::spacing_correction_percent},
        {"holes", &DesignFile::holes},
        {"edge_distance", &DesignFile::edge_distance},
        {"aperture_file", &DesignFile::aperture_file}}},
      {"coupler.superimposed",
       &DesignFile::superimposed,
       &DesignFile::has_superimposed,
       {{"holes_per_array", &DesignFile::holes_per_array}, {"arrays", &DesignFile::arrays}}},
      {"guide",
       &DesignFile::guide,
       &DesignFile::has_guide,
       {{"standard", &DesignFile::standard},
        {"width", &DesignFile::width},
        {"height", &DesignFile::height},
        {"wall", &DesignFile::wall}}},
      {"band", &DesignFile::band, &DesignFile::has_band, {{"low", &DesignFile::low}, {"high", &DesignFile::high}}},
      {"analysis",
       &DesignFile::analysis,
       &DesignFile::has_analysis,
       {{"start", &DesignFile::start},
        {"stop", &DesignFile::stop},
        {"step", &DesignFile::step},
        {"material", &DesignFile::material},
        {"resistivity", &DesignFile::resistivity},
        {"roughness", &DesignFile::roughness, true},
        {"model", &DesignFile::model}}},
      {"output",
       &DesignFile::output,
       &DesignFile::has_output,
       {{"units", &DesignFile::output_units}, {"png", &DesignFile::png}}},
      {"tune",
       &DesignFile::tune,
       &DesignFile::has_tune,
       {{"objective", &DesignFile::objective},
        {"coupling_tolerance_db", &DesignFile::coupling_tolerance_db},
        {"min_directivity_db", &DesignFile::tune_min_directivity_db},
        {"freeze_diameters", &DesignFile::freeze_diameters},
        {"freeze_edge_distance", &DesignFile::freeze_edge_distance},
        {"freeze_spacing", &DesignFile::freeze_spacing},
        {"min_diameter", &DesignFile::min_diameter},
        {"min_web", &DesignFile::min_web},
        {"robust", &DesignFile::robust},
        {"step", &DesignFile::tune_step},
        {"fullwave", &DesignFile::tune_fullwave},
        {"fullwave_budget", &DesignFile::fullwave_budget},
        {"fullwave_engine", &DesignFile::fullwave_engine},
        {"fullwave_mesh", &DesignFile::fullwave_mesh},
        {"fullwave_check", &DesignFile::fullwave_check}}},
      {"tolerance",
       &DesignFile::tolerance,
       &DesignFile::has_tolerance,
       {{"diameter", &DesignFile::tolerance_diameter},
        {"edge_distance", &DesignFile::tolerance_edge_distance},
        {"spacing", &DesignFile::tolerance_spacing},
        {"wall", &DesignFile::tolerance_wall},
        {"distribution", &DesignFile::distribution},
        {"trials", &DesignFile::trials},
        {"seed", &DesignFile::seed}}},
      {"requirements",
       &DesignFile::requirements,
       &DesignFile::has_requirements,
       {{"coupling_limit_db", &DesignFile::coupling_limit_db},
        {"min_directivity_db", &DesignFile::min_directivity_db},
        {"max_vswr", &DesignFile::max_vswr}}},
      {"verify",
       &DesignFile::verify,
       &DesignFile::has_verify,
       {{"engine", &DesignFile::engine},
        {"mesh", &DesignFile::mesh},
        {"frequencies", &DesignFile::verify_frequencies},
        {"processes", &DesignFile::processes}}},
      {"mechanical",
       &DesignFile::mechanical,
       &DesignFile::has_mechanical,
       {{"part_number", &DesignFile::part_number},
        {"revision", &DesignFile::revision},
        {"drawn", &DesignFile::drawn},
        {"checked", &DesignFile::checked},
        {"material", &DesignFile::body_material},
        {"finish", &DesignFile::finish},
        {"general_tolerance", &DesignFile::general_tolerance},
        {"construction", &DesignFile::construction},
        {"flange", &DesignFile::flange},
        {"lead_in", &DesignFile::lead_in},
        {"lead_out", &DesignFile::lead_out},
        {"termination", &DesignFile::termination},
        {"load_length", &DesignFile::load_length},
        {"load_material", &DesignFile::load_material}}},
  };
  return rows;
}

const SectionRow* section_named(std::string_view path) {
  for (const SectionRow& row : sections()) {
    if (row.path == path) return &row;
  }
  return nullptr;
}

// Text made safe for a one-line message: printable ASCII stays, anything
// else shows as \xNN.
std::string printable(std::string_view text) {
  std::string s;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7f) {
      s += c;
    } else {
      constexpr const char* kHex = "0123456789abcdef";
      s += "\\x";
      s += kHex[u >> 4];
      s += kHex[u & 15];
    }
  }
  return s;
}

std::string shown_number(double v) {
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, r.ptr);
}

// The value as a message shows it.
std::string shown(const toml::node& node) {
  constexpr std::size_t kLongest = 40;
  switch (node.type()) {
    case toml::node_type::string: {
      std::string text = printable(*node.value<std::string_view>());
      if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
      return "\"" + text + "\"";
    }
    case toml::node_type::integer:
      return std::to_string(*node.value<int64_t>());
    case toml::node_type::floating_point:
      return shown_number(*node.value<double>());
    case toml::node_type::boolean:
      return *node.value<bool>() ? "true" : "false";
    case toml::node_type::table:
      return "a table";
    case toml::node_type::array:
      return "a list";
    default:
      return "a date or time";
  }
}

Place place_of(const toml::source_region& where, std::string text = "") {
  return Place{where.begin.line, where.begin.column, std::move(text)};
}

struct Fault {
  Place where;
  std::string message;
};

std::string key_list(const SectionRow& row) {
  std::string list;
  for (const KeyRow& k : row.keys) list += (list.empty() ? "" : ", ") + std::string(k.name);
  for (const SectionRow& other : sections()) {
    if (other.path.size() > row.path.size() && other.path.substr(0, row.path.size()) == row.path &&
        other.path[row.path.size()] == '.') {
      list += ", [" + std::string(other.path) + "]";
    }
  }
  return list;
}

// A length into its field: a number in the file's unit (micro-inches or
// micrometres for a fine one), or text with its own unit ("22.86 mm").
// Returns false when the text is not a length.
bool set_length(GivenLength& field, std::optional<double> number, std::string_view text, bool millimetres,
                bool fine) {
  // A roughness may be the finish's, named by the word.
  const auto same_letter = [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; };
  if (fine && !number && text.size() == 6 && std::equal(text.begin(), text.end(), "finish", same_letter)) {
    field.finish = true;
    return true;
  }
  double bare_per_inch = millimetres ? kMillimetresPerInch : 1.0;
  if (fine) bare_per_inch *= millimetres ? 1000.0 : 1e6;  // micrometres or micro-inches
  const double stored_per_inch = fine ? 1e6 : 1.0;
  if (number) {
    field.written = *number;
    // In the stored unit as written, to the bit; else converted.
    field.value = bare_per_inch == stored_per_inch ? field.written : field.written / bare_per_inch * stored_per_inch;
    return true;
  }
  const std::optional<LengthText> l = length_text(text);
  if (!l) return false;
  field.written = l->number;
  field.own_unit = true;
  field.value = l->per_inch == stored_per_inch ? l->number : l->inches() * stored_per_inch;
  return true;
}

class Reader {
 public:
  explicit Reader(DesignFile& out) : out_(out) {}

  void document(const toml::table& root) {
    // The file's unit first: every length below is read in it.
    if (const toml::node* units = root.get("units")) file_units(*units);
    for (auto&& [key, node] : root) {
      const std::string name(key.str());
      if (name == "units") continue;
      const SectionRow* row = section_named(name);
      if (row == nullptr || name.find('.') != std::string::npos) {
        std::string sections_known;
        for (const SectionRow& r : sections()) {
          if (r.path.find('.') == std::string_view::npos) sections_known += " [" + std::string(r.path) + "]";
        }
        if (node.is_table()) {
          fault(place_of(key.source(), "[" + printable(name) + "]"), "[" + printable(name) + "]",
                "unknown section (a design file has" + sections_known + ")");
        } else {
          fault(place_of(node.source(), shown(node)), printable(name),
                "unknown key outside any section (a design file has units at the top, then" + sections_known + ")");
        }
        continue;
      }
      section(*row, key, node);
    }
  }

  const std::vector<Fault>& faults() const { return faults_; }

 private:
  void section(const SectionRow& row, const toml::key& key, const toml::node& node) {
    const std::string path(row.path);
    if (!node.is_table()) {
      fault(place_of(node.source(), shown(node)), path, "must be a section [" + path + "], not a value");
      return;
    }
    out_.*row.present = true;
    out_.*row.place = place_of(node.source().begin.line != 0 ? node.source() : key.source());
    for (auto&& entry : *node.as_table()) {
      const toml::key& k = entry.first;
      const toml::node& value = entry.second;
      const std::string name(k.str());
      const std::string full = path + "." + name;
      const auto known = std::find_if(row.keys.begin(), row.keys.end(), [&](const KeyRow& r) { return r.name == name; });
      if (known != row.keys.end()) {
        std::visit([&](auto member) { read(out_.*member, full, value, known->fine); }, known->slot);
        continue;
      }
      if (const SectionRow* sub = section_named(full)) {
        section(*sub, k, value);
        continue;
      }
      fault(place_of(value.is_table() ? k.source() : value.source(), value.is_table() ? "a table" : shown(value)),
            printable(full), "unknown key in [" + path + "] (it has " + key_list(row) + ")");
    }
  }

  void file_units(const toml::node& node) {
    read(out_.units, "units", node, false);
    if (!out_.units.given()) return;
    std::string unit;
    for (char ch : *out_.units.value) unit += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (unit != "in" && unit != "mm") {
      fault(out_.units.place, "units", "must be \"in\" or \"mm\" (the unit of every length in the file)");
      return;
    }
    out_.millimetres = unit == "mm";
  }

  // A number in the file's unit, or text with its own unit ("22.86 mm").
  void read(GivenLength& field, const std::string& key, const toml::node& node, bool fine) {
    field.place = place_of(node.source(), shown(node));
    if (node.is_integer() || node.is_floating_point()) {
      set_length(field, node.is_integer() ? static_cast<double>(*node.value<int64_t>()) : *node.value<double>(), "",
                 out_.millimetres, fine);
    } else if (node.is_string()) {
      if (!set_length(field, std::nullopt, *node.value<std::string_view>(), out_.millimetres, fine)) {
        fault(field.place, key,
              std::string("a length is needed here: a number in the file's unit, or a number and its unit in quotes "
                          "such as \"22.86 mm\" or \"0.9 in\" (") +
                  kLengthUnits + ")");
        return;
      }
    } else {
      fault(field.place, key, "a length is needed here: a number, or a number and its unit in quotes such as \"22.86 mm\"");
    }
  }

  void read(Given<double>& field, const std::string& key, const toml::node& node, bool) {
    field.place = place_of(node.source(), shown(node));
    if (node.is_integer()) {
      field.value = static_cast<double>(*node.value<int64_t>());
    } else if (node.is_floating_point()) {
      field.value = *node.value<double>();
    } else {
      fault(field.place, key, "a number is needed here");
    }
  }

  void read(Given<int64_t>& field, const std::string& key, const toml::node& node, bool = false) {
    field.place = place_of(node.source(), shown(node));
    if (node.is_integer()) {
      field.value = *node.value<int64_t>();
    } else {
      fault(field.place, key, "a whole number is needed here");
    }
  }

  void read(Given<std::string>& field, const std::string& key, const toml::node& node, bool = false) {
    field.place = place_of(node.source(), shown(node));
    if (node.is_string()) {
      field.value = std::string(*node.value<std::string_view>());
    } else {
      fault(field.place, key, "a word in quotes is needed here");
    }
  }

  void read(Given<bool>& field, const std::string& key, const toml::node& node, bool = false) {
    field.place = place_of(node.source(), shown(node));
    if (node.is_boolean()) {
      field.value = *node.value<bool>();
    } else {
      fault(field.place, key, "true or false is needed here");
    }
  }

  void fault(const Place& where, const std::string& key, const std::string& why) {
    faults_.push_back({where, message(out_.name, key, where, why)});
  }

 public:
  // A value given outside a file (line 0) has no line and column, and one
  // given with no file name no name either.
  static std::string message(const std::string& file, std::string_view key, const Place& where, std::string_view why) {
    std::string m = printable(file);
    if (where.line != 0) m += ":" + std::to_string(where.line) + ":" + std::to_string(where.column);
    if (!m.empty()) m += ": ";
    m += std::string(key);
    if (!where.shown.empty() && where.shown != key) m += " = " + where.shown;
    return m + ": " + std::string(why);
  }

 private:
  DesignFile& out_;
  std::vector<Fault> faults_;
};

}  // namespace

std::string value_fault(const DesignFile& d, std::string_view key, const Place& where, std::string_view why) {
  return Reader::message(d.name, key, where, why);
}

namespace {

// The value as a message shows it, as a file would hold it.
std::string shown(const DesignValue& value) {
  struct Shown {
    std::string operator()(double v) const { return shown_number(v); }
    std::string operator()(int64_t v) const { return std::to_string(v); }
    std::string operator()(const std::string& v) const {
      constexpr std::size_t kLongest = 40;
      std::string text = printable(v);
      if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
      return "\"" + text + "\"";
    }
    std::string operator()(bool v) const { return v ? "true" : "false"; }
  };
  return std::visit(Shown{}, value);
}

// The value into its field, with the reader's rules of type: a whole number
// serves as a number, nothing else serves for another type.
template <class T>
std::string assign(Given<T>& field, std::string_view key, const DesignValue& value) {
  field.place = Place{0, 0, shown(value)};
  if (const T* v = std::get_if<T>(&value)) {
    field.value = *v;
    return "";
  }
  if constexpr (std::is_same_v<T, double>) {
    if (const int64_t* v = std::get_if<int64_t>(&value)) {
      field.value = static_cast<double>(*v);
      return "";
    }
  }
  const char* why = std::is_same_v<T, double>    ? "a number is needed here"
                    : std::is_same_v<T, int64_t> ? "a whole number is needed here"
                    : std::is_same_v<T, bool>    ? "true or false is needed here"
                                                 : "a word in quotes is needed here";
  return Reader::message("", key, field.place, why);
}

// A length: a number in the design's unit, or text with its own unit.
std::string assign(GivenLength& field, std::string_view key, const DesignValue& value, bool millimetres,
                   bool fine) {
  field.place = Place{0, 0, shown(value)};
  std::optional<double> number;
  if (const double* v = std::get_if<double>(&value)) number = *v;
  if (const int64_t* v = std::get_if<int64_t>(&value)) number = static_cast<double>(*v);
  const std::string* text = std::get_if<std::string>(&value);
  if ((number || text) && set_length(field, number, text ? std::string_view(*text) : "", millimetres, fine)) return "";
  return Reader::message("", key, field.place,
                         std::string("a length is needed here: a number in the design's unit, or a number and its "
                                     "unit in quotes such as \"22.86 mm\" or \"0.9 in\" (") +
                             kLengthUnits + ")");
}

}  // namespace

std::string set_design_value(DesignFile& out, std::string_view key, const DesignValue& value) {
  if (key == "units") {
    // The unit of the lengths set after it, as at the top of a file.
    std::string problem = assign(out.units, key, value);
    if (!problem.empty()) return problem;
    std::string unit;
    for (char ch : *out.units.value) unit += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (unit != "in" && unit != "mm") {
      return Reader::message("", key, out.units.place, "must be \"in\" or \"mm\" (the unit of every length)");
    }
    out.millimetres = unit == "mm";
    return "";
  }
  const std::size_t dot = key.rfind('.');
  const SectionRow* row = dot == std::string_view::npos ? nullptr : section_named(key.substr(0, dot));
  if (row == nullptr) return "no design file key " + printable(key);
  const std::string_view name = key.substr(dot + 1);
  const auto known = std::find_if(row->keys.begin(), row->keys.end(), [&](const KeyRow& r) { return r.name == name; });
  if (known == row->keys.end()) {
    return "no design file key " + printable(key) + " ([" + std::string(row->path) + "] has " + key_list(*row) + ")";
  }
  out.*row->present = true;
  return std::visit(
      [&](auto member) {
        if constexpr (std::is_same_v<decltype(member), GivenLength DesignFile::*>) {
          return assign(out.*member, key, value, out.millimetres, known->fine);
        } else {
          return assign(out.*member, key, value);
        }
      },
      known->slot);
}

std::string read_design_file(std::string_view text, const std::string& name, DesignFile& out) {
  out = DesignFile{};
  out.name = name;
  // A byte-order mark, as some editors write at the start of a UTF-8 file,
  // is no part of the text.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  if (text.empty()) return printable(name) + " is empty";
  if (const auto at = non_ascii_outside_text(text)) {
    return printable(name) + ":" + std::to_string(at->first) + ":" + std::to_string(at->second) +
           ": not a TOML design file: a character beyond ASCII outside a comment or quoted text";
  }
  if (const auto deep = too_deep_key(text)) {
    return printable(name) + ":" + std::to_string(deep->line) + ":" + std::to_string(deep->column) +
           ": not a TOML design file: a dotted key of more than " + std::to_string(kMostKeyParts) +
           " parts (a design file's keys have two at most)";
  }
  toml::table root;
  try {
    root = toml::parse(text_for_parser(text), name);
  } catch (const toml::parse_error& e) {
    const Place where = place_of(e.source());
    return printable(name) + ":" + std::to_string(where.line) + ":" + std::to_string(where.column) +
           ": not a TOML design file: " + printable(e.description());
  }
  Reader reader(out);
  reader.document(root);
  const std::vector<Fault>& faults = reader.faults();
  if (faults.empty()) return "";
  // The first fault in the file, whatever order the table keeps its keys in.
  const auto first = std::min_element(faults.begin(), faults.end(), [](const Fault& a, const Fault& b) {
    return a.where.line != b.where.line ? a.where.line < b.where.line : a.where.column < b.where.column;
  });
  return first->message;
}

}  // namespace brevantis
