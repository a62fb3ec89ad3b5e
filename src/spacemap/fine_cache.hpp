#pragma once
// The full-wave evaluations a design has had, kept in a folder so that a run
// stopped part way (Ctrl-C, SIGTERM) resumes without repeating any completed
// evaluation: the space mapping is deterministic, so the same responses
// replayed give the same steps. An evaluation is known by the coupler's
// exact dimensions, the solver's settings and the frequencies; each is one
// file, written whole under a temporary name (".new-<process>") and renamed
// into place, so a run killed while writing leaves no half of one.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "spacemap/fullwave_fine_model.hpp"

namespace brevantis::spacemap {

// The text that identifies an evaluation: every dimension and frequency
// written exactly (hexadecimal floating point) and the settings' own text.
std::string evaluation_key(const tuning::Coupler& c, const std::vector<float>& f, const std::string& settings);

// An evaluation's file: the key, then a line per frequency of the column's
// real and imaginary parts, exactly.
std::string evaluation_text(const std::string& key, const Columns& columns);
// The columns of an evaluation's file, when it is whole and of this key.
std::optional<Columns> columns_of(const std::string& text, const std::string& key, std::size_t frequencies);

class FineCache {
 public:
  // folder: where the evaluations are kept (made when first written to);
  // settings: the solver's settings as text, part of every key.
  FineCache(std::string folder, std::string settings);

  std::optional<Columns> find(const tuning::Coupler& c, const std::vector<float>& f) const;
  // As find; `damage` says why a file kept under the evaluation's name is
  // not a whole evaluation of it (empty when there is none, or it is whole).
  std::optional<Columns> find(const tuning::Coupler& c, const std::vector<float>& f, std::string& damage) const;
  // Removes an evaluation's file.
  void discard(const tuning::Coupler& c, const std::vector<float>& f) const;
  // Empty when the folder can be made and written to, or the problem in one
  // line: said before any solver time is spent, not after it.
  std::string writable() const;
  // Returns an empty string, or the problem in one line.
  std::string keep(const tuning::Coupler& c, const std::vector<float>& f, const Columns& columns) const;

 private:
  std::string path_of(const std::string& key) const;

  std::string folder_, settings_;
};

// A column model whose evaluations are looked up in the cache first and
// kept there once made; `made` and `replayed` count them, and `problem`
// gets a cache that cannot be written (the evaluation still counts). A kept
// evaluation is replayed only when it is a result (whole, finite, passive
// within the extraction's accuracy); another is discarded, run again, and
// `caution` told why.
ColumnModel cached(const ColumnModel& inner, const FineCache& cache, int& made, int& replayed,
                   std::string& problem,
                   const std::function<void(const std::string&)>& caution = [](const std::string&) {});

}  // namespace brevantis::spacemap
