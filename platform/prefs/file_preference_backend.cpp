/*
 * Keeps preferences in a folder as two files, one of typed entries in JSON and one with the device
 * identifier. Load settles the identifier before it reads the entries, because a lost identifier
 * decides what becomes of them. A file that does not load is renamed if possible, and troubles are
 * gathered as texts in the snapshot while loading goes on. Save writes the whole set through the
 * same atomic write as the identifier and returns an empty string on success.
 */
#include "platform/prefs/file_preference_backend.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <system_error>

#include "engine/math/float_text.h"
#include "platform/crypto/secure_random.h"

namespace bs {

namespace {

using nlohmann::json;

// Written into the file and compared on reading. Raising it makes existing files count as damaged
// unless DecodeEntries also learns to read the old number.
constexpr int kFormatVersion = 1;
// Compared with the size on disk before reading, so that a huge file is refused without filling
// memory.
constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;
constexpr std::size_t kDeviceIdBytes = 16;
constexpr const char* kTemporarySuffix = ".tmp";
constexpr const char* kDamagedSuffix = ".damaged";
// Entries whose device identifier was lost: scrambled under it, they are kept for its return.
constexpr const char* kLostIdSuffix = ".lost-device-id";

// Reads errno, so it must be called right after the call that failed, before a clean-up step can
// change it.
std::string ErrnoText(const std::string& what, const std::filesystem::path& path) {
  return what + " " + path.string() + ": " + std::strerror(errno);
}

// Closes a descriptor on every way out.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor a second time.
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Closing can report a late write error, so a save checks it.
  bool Close() {
    const int fd = fd_;
    // Cleared before closing so that the destructor does not close the number again, whatever
    // close returns; by then it may belong to another file.
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// write may take only part of the content, so the loop drops what went out and goes on with the
// rest. An interrupted call is simply repeated; on any other error errno is left for the caller's
// message.
bool WriteAll(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t written = ::write(fd, content.data(), content.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    content.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Temporary file, flush, rename over the target, flush the folder: the target is always
// either its old or its new content.
std::string WriteFileAtomically(const std::filesystem::path& target, std::string_view content) {
  std::filesystem::path temporary = target;
  temporary += kTemporarySuffix;
  // The temporary file lies beside its target because a rename is atomic only within one file
  // system. O_TRUNC empties a leftover from a killed save, and mode 0600 gives a new file to its
  // owner alone.
  FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  if (file.get() < 0) return ErrnoText("cannot create", temporary);
  // The content must reach the disk before the rename; otherwise a power cut could leave the
  // target's name on an empty or partial file.
  if (!WriteAll(file.get(), content) || ::fsync(file.get()) != 0 || !file.Close()) {
    // The text is made before unlink, which may overwrite errno.
    std::string error = ErrnoText("cannot write", temporary);
    ::unlink(temporary.c_str());
    return error;
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    std::string error = ErrnoText("cannot replace", target);
    ::unlink(temporary.c_str());
    return error;
  }
  const std::filesystem::path folder =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // The rename is an entry in the folder, so it outlasts a power cut only once the folder is
  // flushed too. An error from here on is reported although the target already has its new
  // content.
  if (directory.get() < 0 || ::fsync(directory.get()) != 0) {
    return ErrnoText("cannot flush folder", folder);
  }
  return {};
}

// Absence is kept apart from failure: a missing file is normal on a first start, while an
// unreadable one is reported.
enum class ReadStatus { kRead, kAbsent, kFailed };

ReadStatus ReadWholeFile(const std::filesystem::path& path, std::string& content,
                         std::string& error) {
  std::error_code code;
  if (!std::filesystem::exists(path, code)) {
    // exists also gives false when the look-up itself fails, and only the code tells that from a
    // missing file.
    if (code) {
      error = "cannot look at " + path.string() + ": " + code.message();
      return ReadStatus::kFailed;
    }
    return ReadStatus::kAbsent;
  }
  const std::uintmax_t size = std::filesystem::file_size(path, code);
  if (code) {
    error = "cannot read " + path.string() + ": " + code.message();
    return ReadStatus::kFailed;
  }
  if (size > kMaxFileBytes) {
    error = path.string() + " is too large (" + std::to_string(size) + " bytes)";
    return ReadStatus::kFailed;
  }
  std::ifstream stream(path, std::ios::binary);
  std::ostringstream buffer;
  buffer << stream.rdbuf();
  // For an empty file the insertion sets the fail bit on buffer, not on stream, so it is read as
  // empty content and not as an error.
  if (!stream.good() && !stream.eof()) {
    error = "cannot read " + path.string();
    return ReadStatus::kFailed;
  }
  content = buffer.str();
  return ReadStatus::kRead;
}

// Renames a file that does not load to the first free "<name><suffix>[-n]", so it stays for
// whoever wants to rescue it and the next start does not trip over it again.
std::string SetAside(const std::filesystem::path& path, const char* suffix = kDamagedSuffix) {
  for (int attempt = 0; attempt < 1000; ++attempt) {
    std::filesystem::path aside = path;
    aside += suffix;
    if (attempt > 0) aside += "-" + std::to_string(attempt);
    std::error_code code;
    // A name that cannot be checked is treated as taken, because the rename would replace a file
    // already there without a word.
    if (std::filesystem::exists(aside, code) || code) continue;
    std::filesystem::rename(path, aside, code);
    // Success and failure both come back as the tail of the caller's message, so a caller that
    // must know whether the file moved has to look for itself.
    if (code) return "; could not set it aside: " + code.message();
    return "; kept as " + aside.filename().string();
  }
  return "; could not set it aside: no free name";
}

json EncodeEntries(const PreferenceEntries& entries) {
  json encoded = json::object();
  for (const auto& [key, value] : entries) {
    if (const int* number = std::get_if<int>(&value)) {
      // The type is the name of the entry's single field: a volume of 5 is stored as {"volume":
      // {"int": 5}}, so an int does not come back as a float.
      encoded[key] = {{"int", *number}};
    } else if (const float* real = std::get_if<float>(&value)) {
      // Stored as text because JSON numbers cannot express infinity or NaN.
      encoded[key] = {{"float", ShortestFloatText(*real)}};
    } else {
      encoded[key] = {{"string", std::get<std::string>(value)}};
    }
  }
  return json{{"format", kFormatVersion}, {"entries", std::move(encoded)}};
}

// The entries of a well-formed file, or an explanation of what is wrong with the whole file. An
// entry that does not load is left out and named in dropped; the others load.
bool DecodeEntries(const std::string& content, PreferenceEntries& entries, std::string& error,
                   std::vector<std::string>& dropped) {
  // The last argument turns exceptions off; a text that does not parse gives a discarded value
  // instead.
  const json document = json::parse(content, nullptr, false);
  if (document.is_discarded()) {
    error = "not JSON";
    return false;
  }
  // Each contains must come before its [], since reading a missing key of a const object is
  // undefined behaviour.
  if (!document.is_object() || !document.contains("format") ||
      document["format"] != kFormatVersion || !document.contains("entries") ||
      !document["entries"].is_object()) {
    error = "not a preference file of format " + std::to_string(kFormatVersion);
    return false;
  }
  for (const auto& [key, item] : document["entries"].items()) {
    if (!item.is_object() || item.size() != 1) {
      dropped.push_back("entry \"" + key + "\" has no single typed value");
      continue;
    }
    // The entry's one field, held by value: a reference into a temporary iterator would dangle.
    const auto field = item.items().begin();
    const std::string& type = field.key();
    const json& value = field.value();
    // Read as 64 bits before the range check, so that 3000000000 is dropped instead of being cut
    // down to some other int.
    if (type == "int" && value.is_number_integer() &&
        value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
        value.get<std::int64_t>() <= std::numeric_limits<int>::max()) {
      entries[key] = static_cast<int>(value.get<std::int64_t>());
    } else if (type == "float" && value.is_string()) {
      const std::optional<float> real = ParseFloatText(value.get<std::string>());
      if (!real) {
        dropped.push_back("entry \"" + key + "\" has a bad float");
        continue;
      }
      entries[key] = *real;
    } else if (type == "string" && value.is_string()) {
      entries[key] = value.get<std::string>();
    } else {
      // Takes both an unknown type name and a known one whose value has the wrong kind.
      dropped.push_back("entry \"" + key + "\" has a bad " + type + " value");
    }
  }
  return true;
}

// Accepts just the form NewDeviceId makes, 32 lowercase hex digits; a single uppercase letter
// counts as damage.
bool IsDeviceId(std::string_view text) {
  if (text.size() != 2 * kDeviceIdBytes) return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string NewDeviceId() {
  std::array<std::uint8_t, kDeviceIdBytes> random{};
  // Without random bytes the identifier is empty, which LoadDeviceId reports and does not save.
  if (!crypto::SecureRandomBytes(random)) return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (const std::uint8_t byte : random) {
    id.push_back(kHex[byte >> 4]);
    id.push_back(kHex[byte & 0x0f]);
  }
  return id;
}

}  // namespace

FilePreferenceBackend::FilePreferenceBackend(std::filesystem::path folder)
    : folder_(std::move(folder)) {}

// The first variable that is set and not empty wins; with none, the folder is relative to the
// working directory.
std::filesystem::path FilePreferenceBackend::DefaultFolder() {
  if (const char* own = std::getenv("BROADSIDE_PREFS_DIR"); own != nullptr && *own != '\0') {
    return own;
  }
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data != '\0') {
    return std::filesystem::path(data) / "broadside";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / "broadside";
  }
  return "broadside-data";
}

PreferenceSnapshot FilePreferenceBackend::Load() {
  PreferenceSnapshot snapshot;
  std::error_code code;
  std::filesystem::create_directories(folder_, code);
  if (code) {
    snapshot.problems.push_back("preferences: cannot create folder " + folder_.string() + ": " +
                                code.message());
  }
  // A save that was killed before its rename leaves its temporary file; it never counts.
  std::filesystem::path temporary = entries_path();
  temporary += kTemporarySuffix;
  std::filesystem::remove(temporary, code);

  std::string lost_id;
  // Must run before the entries are judged, because it fills lost_id, which stays empty only if
  // the stored identifier was good.
  snapshot.device_id = LoadDeviceId(snapshot.problems, lost_id);

  std::string content;
  std::string error;
  const std::string name = entries_path().filename().string();
  switch (ReadWholeFile(entries_path(), content, error)) {
    case ReadStatus::kAbsent:
      break;
    case ReadStatus::kFailed:
      snapshot.problems.push_back("preferences: " + error + "; starting empty" +
                                  SetAside(entries_path()));
      break;
    case ReadStatus::kRead: {
      std::vector<std::string> dropped;
      if (!DecodeEntries(content, snapshot.entries, error, dropped)) {
        snapshot.entries.clear();
        snapshot.problems.push_back("preferences: " + name + " is damaged (" + error +
                                    "); starting empty" + SetAside(entries_path()));
        break;
      }
      for (const std::string& entry : dropped) {
        snapshot.problems.push_back("preferences: " + entry + " in " + name +
                                    "; dropped it and kept the other entries");
      }
      // On a first start the identifier is missing as well, but there are no entries, so nothing
      // is set aside or reported.
      if (!lost_id.empty() && !snapshot.entries.empty()) {
        // The progress in these entries is scrambled under the lost identifier: read with the
        // new one it would be nothing, and the first save would write over it for good.
        std::string aside = SetAside(entries_path(), kLostIdSuffix);
        // Asks the disk, since SetAside returns only a text; a failed look-up counts as not moved.
        const bool kept_aside = !std::filesystem::exists(entries_path(), code) && !code;
        snapshot.problems.push_back(
            "preferences: the device identifier " + lost_id + ", so the saved progress in " + name +
            ", scrambled under it, cannot be read" +
            (kept_aside ? "; starting afresh without writing over it" : "") + aside +
            (kept_aside ? " (put it back with the old " + std::string(kDeviceIdFileName) +
                              " to restore the progress)"
                        : ""));
        // If the file could not be moved, its entries stay in the snapshot instead of being
        // dropped while the file still lies where the next save writes.
        if (kept_aside) {
          snapshot.entries.clear();
          snapshot.progress_set_aside = kProgressSetAsideText;
        }
      }
      break;
    }
  }
  return snapshot;
}

// Returns the stored identifier or makes a new one. In the second case lost holds the reason,
// worded to follow "the device identifier" in Load's message.
std::string FilePreferenceBackend::LoadDeviceId(std::vector<std::string>& problems,
                                                std::string& lost) {
  std::string content;
  std::string error;
  switch (ReadWholeFile(device_id_path(), content, error)) {
    case ReadStatus::kAbsent:
      lost = "file is missing";
      break;
    case ReadStatus::kFailed:
      lost = "cannot be read";
      problems.push_back("preferences: " + error + SetAside(device_id_path()));
      break;
    case ReadStatus::kRead: {
      // The file is saved with a line feed at its end, and an editor may add a carriage return;
      // both go before the strict check.
      while (!content.empty() && (content.back() == '\n' || content.back() == '\r')) {
        content.pop_back();
      }
      if (IsDeviceId(content)) return content;
      lost = "file is damaged";
      problems.push_back("preferences: device identifier file is damaged" +
                         SetAside(device_id_path()));
      break;
    }
  }
  std::string id = NewDeviceId();
  if (id.empty()) {
    problems.push_back("preferences: the system gave no random bytes for a device identifier");
    return id;
  }
  // A failed write still returns the new identifier, so this run can use it, but a later start may
  // have to make a different one.
  if (std::string saved = WriteFileAtomically(device_id_path(), id + "\n"); !saved.empty()) {
    problems.push_back("preferences: device identifier kept for this run only: " + saved);
  }
  return id;
}

// Replaces the whole file, so an entry missing from the argument is gone from the disk afterwards.
std::string FilePreferenceBackend::Save(const PreferenceEntries& entries) {
  // Texts are UTF-8; a broken sequence is written as U+FFFD rather than refusing the whole save.
  return WriteFileAtomically(
      entries_path(),
      EncodeEntries(entries).dump(1, ' ', false, json::error_handler_t::replace) + "\n");
}

}  // namespace bs
