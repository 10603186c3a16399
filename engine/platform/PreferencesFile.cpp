#include "engine/platform/PreferencesFile.h"

#include <array>
#include <cassert>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "engine/core/Log.h"

namespace Engine {

namespace {

constexpr std::string_view HEADER_PREFIX = "tapewise-prefs ";
constexpr int FORMAT_VERSION = 1;
constexpr std::string_view CHECKSUM_PREFIX = "crc32 ";

constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> CRC_TABLE = MakeCrcTable();

// CRC-32 as zlib computes it: it catches every single-bit flip and every burst up to 32 bits.
uint32_t Crc32(std::string_view data) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : data) crc = CRC_TABLE[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// std::bit_cast is missing from the web toolchain's library.
uint32_t BitsOf(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float FloatOf(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool IsPlain(unsigned char c) { return c > ' ' && c <= '~' && c != '\\'; }

void AppendEscaped(std::string& out, std::string_view bytes) {
    static constexpr char HEX[] = "0123456789abcdef";
    for (unsigned char c : bytes) {
        if (IsPlain(c)) {
            out += char(c);
        } else if (c == '\\') {
            out += "\\\\";
        } else {
            out += "\\x";
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
}

int LowerHexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Only the forms AppendEscaped writes are accepted, so a file has one spelling for each text.
bool Unescape(std::string_view field, std::string& out) {
    out.clear();
    for (size_t i = 0; i < field.size(); ++i) {
        const unsigned char c = field[i];
        if (IsPlain(c)) {
            out += char(c);
            continue;
        }
        if (c != '\\' || i + 1 >= field.size()) return false;
        if (field[i + 1] == '\\') {
            out += '\\';
            i += 1;
            continue;
        }
        if (field[i + 1] != 'x' || i + 3 >= field.size()) return false;
        const int high = LowerHexDigit(field[i + 2]);
        const int low = LowerHexDigit(field[i + 3]);
        if (high < 0 || low < 0) return false;
        out += char(high * 16 + low);
        i += 3;
    }
    return true;
}

bool ParseHex32(std::string_view text, uint32_t& out) {
    if (text.size() != 8) return false;
    out = 0;
    for (char c : text) {
        const int digit = LowerHexDigit(c);
        if (digit < 0) return false;
        out = out * 16 + uint32_t(digit);
    }
    return true;
}

void AppendFloat(std::string& out, float value) {
    char buffer[32];
    // Nine significant digits read back as the same float; a NaN keeps its payload bits. Written
    // with snprintf because the web toolchain's library has no floating-point to_chars; the engine
    // never changes the C locale, so the decimal point is '.'.
    if (std::isnan(value)) {
        std::snprintf(buffer, sizeof buffer, "nan:%08x", unsigned(BitsOf(value)));
    } else {
        std::snprintf(buffer, sizeof buffer, "%.9g", double(value));
    }
    out += buffer;
}

bool ParseFloat(std::string_view text, float& out) {
    if (text.starts_with("nan:")) {
        uint32_t bits;
        if (!ParseHex32(text.substr(4), bits)) return false;
        out = FloatOf(bits);
        return std::isnan(out);
    }
    // strtof skips leading blanks and reads a prefix; insist on the whole field.
    if (text.empty() || text.front() == ' ' || text.front() == '\t') return false;
    const std::string copy(text);
    char* end = nullptr;
    out = std::strtof(copy.c_str(), &end);
    return end == copy.c_str() + copy.size();
}

bool ParseInt(std::string_view text, int32_t& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool ParseEntry(std::string_view line, PreferencesSnapshot& out) {
    // "<kind letter> <escaped key> <payload>": the escaped key holds no space.
    if (line.size() < 4 || line[1] != ' ') return false;
    const char kind = line[0];
    const size_t keyEnd = line.find(' ', 2);
    if (keyEnd == std::string_view::npos) return false;
    std::string key;
    if (!Unescape(line.substr(2, keyEnd - 2), key)) return false;
    const std::string_view payload = line.substr(keyEnd + 1);

    PreferenceValue value;
    switch (kind) {
        case 'i': {
            int32_t number;
            if (!ParseInt(payload, number)) return false;
            value = number;
            break;
        }
        case 'f': {
            float number;
            if (!ParseFloat(payload, number)) return false;
            value = number;
            break;
        }
        case 's': {
            std::string text;
            if (!Unescape(payload, text)) return false;
            value = std::move(text);
            break;
        }
        default:
            if (kind < 'a' || kind > 'z') return false;
            value = UnknownPreference{kind, std::string(payload)};
            break;
    }
    // A key appears once in a file this format writes; a repeat means the file was not written by it.
    return out.emplace(std::move(key), std::move(value)).second;
}

}  // namespace

std::string FormatPreferencesText(const PreferencesSnapshot& snapshot) {
    std::string text;
    text += HEADER_PREFIX;
    text += std::to_string(FORMAT_VERSION);
    text += '\n';
    for (const auto& [key, value] : snapshot) {
        const size_t lineStart = text.size();
        text += "? ";
        AppendEscaped(text, key);
        text += ' ';
        if (const int32_t* number = std::get_if<int32_t>(&value)) {
            text[lineStart] = 'i';
            text += std::to_string(*number);
        } else if (const float* real = std::get_if<float>(&value)) {
            text[lineStart] = 'f';
            AppendFloat(text, *real);
        } else if (const std::string* string = std::get_if<std::string>(&value)) {
            text[lineStart] = 's';
            AppendEscaped(text, *string);
        } else {
            const UnknownPreference& unknown = std::get<UnknownPreference>(value);
            assert(unknown.kind >= 'a' && unknown.kind <= 'z' && unknown.kind != 'i' && unknown.kind != 'f' &&
                   unknown.kind != 's' && "UnknownPreference: only kinds read from a file are kept; use a known kind");
            assert(unknown.payload.find('\n') == std::string::npos &&
                   "UnknownPreference: a payload read from a file never holds a newline");
            text[lineStart] = unknown.kind;
            text += unknown.payload;
        }
        text += '\n';
    }
    char checksum[32];
    std::snprintf(checksum, sizeof checksum, "%.*s%08x\n", int(CHECKSUM_PREFIX.size()), CHECKSUM_PREFIX.data(),
                  unsigned(Crc32(text)));
    text += checksum;
    return text;
}

bool ParsePreferencesText(std::string_view text, PreferencesSnapshot& out, std::string& reason) {
    out.clear();
    auto fail = [&](std::string why) {
        out.clear();
        reason = std::move(why);
        return false;
    };
    if (text.empty()) return fail("empty");
    if (text.back() != '\n') return fail("truncated");

    const size_t previousNewline = text.size() >= 2 ? text.rfind('\n', text.size() - 2) : std::string_view::npos;
    if (previousNewline == std::string_view::npos) return fail("truncated");
    const std::string_view body = text.substr(0, previousNewline + 1);
    const std::string_view checksumLine = text.substr(body.size(), text.size() - body.size() - 1);
    uint32_t expected;
    if (!checksumLine.starts_with(CHECKSUM_PREFIX) ||
        !ParseHex32(checksumLine.substr(CHECKSUM_PREFIX.size()), expected)) {
        return fail("truncated");
    }
    if (Crc32(body) != expected) return fail("bad checksum");

    size_t lineStart = 0;
    int lineNumber = 0;
    while (lineStart < body.size()) {
        const size_t lineEnd = body.find('\n', lineStart);
        const std::string_view line = body.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        ++lineNumber;
        if (lineNumber == 1) {
            int version = 0;
            const std::string_view number = line.substr(std::min(line.size(), HEADER_PREFIX.size()));
            auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), version);
            if (!line.starts_with(HEADER_PREFIX) || error != std::errc() || end != number.data() + number.size()) {
                return fail("bad header");
            }
            if (version > FORMAT_VERSION) {
                return fail("version " + std::to_string(version) + " is newer than this build reads");
            }
            if (version != FORMAT_VERSION) return fail("bad header");
            continue;
        }
        if (!ParseEntry(line, out)) return fail("bad entry on line " + std::to_string(lineNumber));
    }
    return true;
}

std::string DefaultPreferencesPath() {
    const std::string folder = UserDataFolder();
    return folder.empty() ? std::string() : folder + "prefs.txt";
}

PreferencesFile::PreferencesFile(IFileSystem& fs, std::string path) : _fs(fs), _path(std::move(path)) {
    assert(!_path.empty() && "PreferencesFile: no path; use DefaultPreferencesPath() or the --prefs file");
}

std::string PreferencesFile::TemporaryPath() const { return _path + ".tmp-" + std::to_string(::getpid()); }

std::string PreferencesFile::BackupTemporaryPath() const { return BackupPath() + ".tmp-" + std::to_string(::getpid()); }

FileLock::Result PreferencesFile::Lock(std::string& holder) {
    std::string error;
    FileError folderError = CreateDirectories(_fs, ParentFolder(_path));
    const FileLock::Result result = folderError.Failed() ? FileLock::Result::Failed : _lock.Acquire(LockPath(), holder, error);
    if (folderError.Failed()) error = folderError.Describe();
    if (result == FileLock::Result::Failed)
        Log::Warning("preferences: cannot lock " + LockPath() + " (" + error + "): a second game on this save would go unnoticed");
    return result;
}

void PreferencesFile::RemoveStaleTemporaries() {
    _fs.Remove(TemporaryPath());
    _fs.Remove(BackupTemporaryPath());
    // The fixed names earlier builds wrote.
    _fs.Remove(_path + ".tmp");
    _fs.Remove(BackupPath() + ".tmp");
    if (!_lock.IsLocked()) return;
    const std::string folder = ParentFolder(_path);
    const size_t slash = _path.rfind('/');
    const std::string name = slash == std::string::npos ? _path : _path.substr(slash + 1);
    std::vector<std::string> names;
    if (_fs.ListFolder(folder, names) != 0) return;
    for (const std::string& entry : names)
        if (entry.rfind(name + ".tmp-", 0) == 0 || entry.rfind(name + ".bak.tmp-", 0) == 0) _fs.Remove(folder + "/" + entry);
}

PreferencesFile::ReadOutcome PreferencesFile::ReadValid(const std::string& path, PreferencesSnapshot& out) {
    std::string text;
    const FileError error = ReadWholeFile(_fs, path, text);
    if (error.code == ENOENT) return ReadOutcome::Missing;
    if (error.Failed()) {
        Log::Error("preferences: cannot read " + path + ": " + error.Describe());
        return ReadOutcome::Unreadable;
    }
    std::string reason;
    if (ParsePreferencesText(text, out, reason)) return ReadOutcome::Loaded;
    if (FileError error = KeepAside(path, reason); error.Failed()) {
        Log::Error("preferences: " + path + " is damaged (" + reason + ") and cannot be kept aside: " +
                   error.Describe());
    }
    return ReadOutcome::Damaged;
}

FileError PreferencesFile::KeepAside(const std::string& path, const std::string& reason) {
    // A damaged file may still hold a player's progress worth rescuing by hand: never delete it,
    // and never let it replace an earlier one.
    std::string aside;
    for (int n = 1;; ++n) {
        aside = path + ".corrupt-" + std::to_string(n);
        if (!_fs.Exists(aside)) break;
    }
    if (int code = _fs.Rename(path, aside)) return {code, "rename", path};
    Log::Error("preferences: " + path + " is damaged (" + reason + "); kept as " + aside);
    return {};
}

PreferencesResult PreferencesFile::Load(PreferencesSnapshot& out) {
    out.clear();
    // Left by a save that was interrupted: never read, since it may be incomplete; the rename that
    // would have made it the prefs file never happened.
    RemoveStaleTemporaries();

    const ReadOutcome main = ReadValid(_path, out);
    if (main == ReadOutcome::Loaded) return PreferencesResult::Ok;
    const ReadOutcome backup = ReadValid(BackupPath(), out);
    if (backup == ReadOutcome::Loaded) {
        Log::Message("preferences: read the backup " + BackupPath());
        return PreferencesResult::Ok;
    }
    out.clear();
    const bool unreadable = main == ReadOutcome::Unreadable || backup == ReadOutcome::Unreadable;
    return unreadable ? PreferencesResult::Failed : PreferencesResult::Ok;
}

FileError PreferencesFile::WriteSnapshot(const std::string& text) {
    const std::string folder = ParentFolder(_path);
    if (FileError error = CreateDirectories(_fs, folder); error.Failed()) return error;

    const std::string temporary = TemporaryPath();
    if (FileError error = WriteWholeFile(_fs, temporary, text); error.Failed()) {
        _fs.Remove(temporary);
        return error;
    }

    // The file about to be replaced becomes the backup, but only when it reads as valid: a damaged
    // one must not push out a good backup, and is kept aside instead of being renamed over.
    std::string current;
    const FileError readError = ReadWholeFile(_fs, _path, current);
    if (readError.Failed() && readError.code != ENOENT) {
        _fs.Remove(temporary);
        return readError;
    }
    if (!readError.Failed()) {
        PreferencesSnapshot ignored;
        std::string reason;
        if (ParsePreferencesText(current, ignored, reason)) {
            if (FileError error = RefreshBackup(current); error.Failed()) {
                // The new file is written and synced: a backup that finds no room must not cost the
                // save. The previous backup stays; the next save that has room refreshes it.
                if (error.code != ENOSPC && error.code != EDQUOT && error.code != EFBIG) {
                    _fs.Remove(temporary);
                    return error;
                }
                const std::string kind = "backup " + error.path;
                if (_reportedFailures.insert(kind).second)
                    Log::Warning("preferences: no room to refresh the backup " + BackupPath() + " (" + error.Describe() +
                                 "); saved without it");
            }
        } else if (FileError error = KeepAside(_path, reason); error.Failed()) {
            _fs.Remove(temporary);
            return error;
        }
    }

    if (int code = _fs.Rename(temporary, _path)) {
        _fs.Remove(temporary);
        return {code, "rename", temporary};
    }

    // The renames are durable only once the folder's entries are on the device.
    int handle = -1;
    if (int code = _fs.Open(folder, OpenMode::Directory, handle)) return {code, "open", folder};
    int syncCode = _fs.Sync(handle);
    // Some file systems cannot sync a folder at all; that is no failure of this save.
    if (syncCode == EINVAL) syncCode = 0;
    const int closeCode = _fs.Close(handle);
    if (syncCode) return {syncCode, "fsync", folder};
    if (closeCode) return {closeCode, "close", folder};
    return {};
}

FileError PreferencesFile::RefreshBackup(const std::string& current) {
    const std::string backupTemporary = BackupTemporaryPath();
    // A second name for the current file needs no room for its bytes; only where names cannot be
    // shared is it copied.
    FileError error;
    int code = _fs.Link(_path, backupTemporary);
    if (code == EEXIST) {
        // Left by an earlier process of the same id that was killed here.
        _fs.Remove(backupTemporary);
        code = _fs.Link(_path, backupTemporary);
    }
    const bool linked = code == 0;
    if (code == ENOTSUP) error = WriteWholeFile(_fs, backupTemporary, current);
    else if (code) error = {code, "link", _path};
    if (!error.Failed()) {
        if (int renameCode = _fs.Rename(backupTemporary, BackupPath())) error = {renameCode, "rename", backupTemporary};
    }
    // A rename between two names of one file (a save killed after the backup, before the new file
    // replaced the old one, leaves the backup a second name of the prefs file) does nothing and
    // leaves the temporary name behind.
    if (error.Failed() || linked) _fs.Remove(backupTemporary);
    return error;
}

void PreferencesFile::ReportSaveFailure(const FileError& error) {
    const std::string kind = std::string(error.call) + ' ' + error.path;
    if (!_reportedFailures.insert(kind).second) return;
    Log::Error("preferences: cannot save " + _path + ": " + error.Describe());
}

PreferencesResult PreferencesFile::Save(const PreferencesSnapshot& snapshot) {
    const FileError error = WriteSnapshot(FormatPreferencesText(snapshot));
    if (error.Failed()) {
        ReportSaveFailure(error);
        return PreferencesResult::Failed;
    }
    _reportedFailures.clear();
    return PreferencesResult::Ok;
}

}  // namespace Engine
