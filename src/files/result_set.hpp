#pragma once
// A tool's results in a folder, changed as a whole: a reader finds the old
// results or the new ones, never a mix, whatever failure or signal stops a
// run, SIGKILL included.
//
//   FOLDER/
//     .TOOL/                    the tool's own hidden folder
//       lock                    held by the run writing (one run at a time)
//       current -> set-Ab12Cd   the set in force
//       set-Ab12Cd/             its files (and subfolders)
//       cache/                  costly work kept across runs (a run stopped
//                               part way resumes from it); never a result
//     coupler.s4p -> .TOOL/current/coupler.s4p    one link per result
//
// A run writes its whole set beside the one in force, then renames a new
// `current` link over the old one: that one rename switches every result at
// once. Only then are the old set and the links of results the new set lacks
// removed (they are named to the caller). A name the new set has for the
// first time gets its link before the switch; until the switch the link
// leads nowhere, as the old set has no such result. Results written by an
// earlier version of the tool as plain files (or any file at a result's name,
// replaced only when forced) are first moved into the set in force
// unchanged, so that the folder shows the same old results throughout.
// Files the tool did not write are never touched.
//
// A run that cannot finish removes its set on the way out, on a signal too
// (leftovers_on_signal); what a run killed outright left is removed by the
// next run, which alone holds the lock.

#include <filesystem>
#include <string>
#include <vector>

#include "files/folder_lock.hpp"
#include "files/leftovers_on_signal.hpp"
#include "files/output_files.hpp"

namespace brevantis {

class ResultSet {
 public:
  ResultSet() = default;
  ~ResultSet();  // a set not switched in is abandoned
  ResultSet(const ResultSet&) = delete;
  ResultSet& operator=(const ResultSet&) = delete;

  // Opens FOLDER for the results of `tool` (its hidden folder is ".tool"):
  // makes the folder when missing, takes the lock (another run holding it is
  // a refusal naming it), removes what dead runs left and, unless forced,
  // refuses a folder that holds results. Returns an empty string, or the
  // problem in one line.
  std::string open(const std::string& folder, const std::string& tool, bool force);

  // Writes `files` (named within the folder; a name with '/' is in a
  // subfolder) as the new set and switches to it. No result may be the file
  // `kept` (the design the results come from). `removed` gets the results
  // of the old set that the new one lacks, now gone. Returns an empty
  // string, or the problem in one line (the old results then stand).
  std::string replace(const std::vector<OutputFile>& files, const std::string& kept, std::vector<std::string>& removed);

  // Removes what the run made: its unfinished set, and the tool's folder and
  // the folders made for the run when they held nothing before (a cache
  // written meanwhile stays, and so do the folders that hold it).
  void abandon();

  // The folder for work kept across runs (made by whoever writes into it);
  // valid once open.
  std::filesystem::path cache_folder() const;

 private:
  std::string problem(const std::string& name, const std::string& why) const;
  std::string write_set(const std::vector<OutputFile>& files);
  std::string move_in_plain_results(const std::vector<std::string>& names);
  std::string link_result(const std::string& name);
  std::string switch_to_set();
  std::vector<std::string> remove_stale_links(const std::vector<std::string>& names);
  void remove_leftovers();

  std::string shown_;  // the folder as given, for messages
  std::string tool_;
  std::filesystem::path folder_, store_, set_;
  bool force_ = false;
  bool opened_ = false, switched_ = false;
  std::vector<std::filesystem::path> made_;  // folders made for the run, outermost first
  bool made_store_ = false;
  FolderLock lock_;
  std::vector<Leftover> leftovers_;  // the set being written
};

}  // namespace brevantis
