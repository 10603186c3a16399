/*
 * Checks the preferences file's text format, its save and load rules and the choice of its folder,
 * using real files. Fixture tests write in a temporary folder of their own, then read the result
 * back through a new PreferencesFile or as raw bytes. Where a failure is needed, a wrapper around
 * the real file system records the calls a save makes and makes chosen ones fail, so the recorded
 * list gives both the order of the steps and the points to break. Damaged files are built by hand,
 * with an independent checksum where the damage must lie elsewhere.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/device/Preferences.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/PreferencesFile.h"

namespace Engine {

namespace {

// Copies the bytes with memcpy because reading a float through an integer pointer breaks the
// aliasing rules. Comparing with == would not do: it calls -0 and 0 equal and a NaN different from
// itself.
uint32_t BitsOf(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The inverse of BitsOf, for NaNs with a chosen sign and payload, which an ordinary float literal
// cannot express.
float FloatOf(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Floats compare by bits, so -0, NaN payloads and rounding errors all show.
bool SameSnapshot(const PreferencesSnapshot& a, const PreferencesSnapshot& b) {
    // Must come first: the loop below tests only ia against its end, so a shorter b would be read
    // past its last entry.
    if (a.size() != b.size()) return false;
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
        // Comparing the variant index here also guards the std::get<float> below, which throws if
        // b holds another kind under the same key.
        if (ia->first != ib->first || ia->second.index() != ib->second.index()) return false;
        if (const float* fa = std::get_if<float>(&ia->second)) {
            if (BitsOf(*fa) != BitsOf(std::get<float>(ib->second))) return false;
        } else if (ia->second != ib->second) {
            return false;
        }
    }
    return true;
}

// Written independently of the engine's table version: the file must carry a standard CRC-32.
std::string WithChecksum(const std::string& body) {
    // Standard CRC-32 starts from all ones and inverts the result at the end. The sum covers the
    // header line and the entries, but not the checksum line itself.
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : body) {
        crc ^= byte;
        // One bit per step without a branch: 0u - (crc & 1u) is all ones when the low bit is set
        // and zero otherwise. So 2 becomes 1 by the shift alone, while 1 shifts to 0 and then
        // takes the polynomial, giving 0xEDB88320.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    char line[32];
    std::snprintf(line, sizeof line, "crc32 %08x\n", unsigned(~crc));
    return body + line;
}

// The real file system, with the calls it makes recorded as "<call> <path>" so a test can fail
// exactly one of them (the N-th) or every call of one kind. Writes take at most a few bytes at a
// time, so a failure can also land in the middle of a file.
class FaultyFileSystem final : public IFileSystem {
public:
    int failCall = 0;          // 1-based index of the call to fail; 0 = none
    std::string failMatching;  // every call recorded as exactly this fails
    // The error returned for a failing call, whether it was picked by number or by text.
    int failCode = EIO;
    // Never cleared here, so failCall counts from the construction of this object, not from the
    // start of a save.
    std::vector<std::string> calls;

    int Open(const std::string& path, OpenMode mode, int& handle) override {
        // Recording comes before the real call, so an injected failure leaves the disk untouched
        // and the handle unset.
        if (int code = Record("open", path)) return code;
        int result = _real.Open(path, mode, handle);
        // Later calls carry only the handle; this entry is what lets them be recorded by path.
        if (result == 0) _paths[handle] = path;
        return result;
    }
    int Read(int handle, char* buffer, size_t size, size_t& got) override {
        if (int code = Record("read", _paths[handle])) return code;
        return _real.Read(handle, buffer, size, got);
    }
    int Write(int handle, const char* data, size_t size, size_t& written) override {
        if (int code = Record("write", _paths[handle])) return code;
        // The cap makes the caller loop on what was written: 100 bytes go out as 40, 40 and 20,
        // which are three recorded calls that can fail separately.
        return _real.Write(handle, data, std::min<size_t>(size, 40), written);
    }
    int Sync(int handle) override {
        if (int code = Record("fsync", _paths[handle])) return code;
        return _real.Sync(handle);
    }
    int Close(int handle) override {
        // The path is taken out before the handle is released, because the system may give the
        // same number to the next file opened.
        std::string path = _paths[handle];
        _paths.erase(handle);
        // A failed close still releases the handle, as POSIX close does.
        int result = _real.Close(handle);
        if (int code = Record("close", path)) return code;
        return result;
    }
    int Rename(const std::string& from, const std::string& to) override {
        if (int code = Record("rename", from)) return code;
        return _real.Rename(from, to);
    }
    int Remove(const std::string& path) override {
        if (int code = Record("unlink", path)) return code;
        return _real.Remove(path);
    }
    int MakeDirectory(const std::string& path) override {
        if (int code = Record("mkdir", path)) return code;
        return _real.MakeDirectory(path);
    }
    // Not recorded, so it takes no number in calls; it returns a plain bool and has no error code
    // to inject.
    bool Exists(const std::string& path) override { return _real.Exists(path); }

private:
    int Record(const char* call, const std::string& path) {
        calls.push_back(std::string(call) + ' ' + path);
        // The call is already in the list, so the first one sees size 1 and matches failCall 1,
        // while 0 matches no call. A cleared failMatching matches nothing either, since an entry
        // holds at least the call's name and a blank.
        const bool fail = int(calls.size()) == failCall || calls.back() == failMatching;
        return fail ? failCode : 0;
    }

    PosixFileSystem _real;
    std::map<int, std::string> _paths;
};

// The names this process gives its temporaries while it saves.
const std::string TMP = ".tmp-" + std::to_string(getpid());
// A suffix to the preferences path, not a whole name: in process 1234 the backup's temporary is
// prefs.txt.bak.tmp-1234.
const std::string BAK_TMP = ".bak.tmp-" + std::to_string(getpid());

// Gives each test a new folder, so the exact file lists and the .corrupt-N numbers do not depend
// on other tests. The fs member is the real file system; a test that wants failures makes its own
// FaultyFileSystem on the same path.
class PreferencesFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "tapewise-prefs-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so it needs a writable buffer, and the folder name
        // can be taken only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
        folder = pattern;
        path = folder + "/prefs.txt";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Reads in binary so that the comparison is byte for byte. A file that cannot be opened gives
    // an empty string.
    std::string Bytes(const std::string& file) const {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void Put(const std::string& file, const std::string& bytes) const {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before Put returns.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        // Directory order is unspecified; sorting lets tests compare with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Loads through a new object, so the result comes from the disk and not from what a saving
    // object remembers. Ok is expected for missing and damaged files too; those show up as the
    // backup's entries or an empty snapshot. EXPECT is used because ASSERT cannot return from a
    // function with a value.
    PreferencesSnapshot LoadFresh() {
        PreferencesSnapshot out;
        EXPECT_EQ(PreferencesFile(fs, path).Load(out), PreferencesResult::Ok);
        return out;
    }

    PosixFileSystem fs;
    std::string folder;
    std::string path;
};

}  // namespace

TEST_F(PreferencesFileTest, EveryKindRoundTripsBitForBit) {
    // Strings with a NUL byte are given an explicit length, since they would otherwise end there.
    // Some literals are split because a hex escape swallows hex digits that follow it: the c after
    // \xaf would become part of the escape.
    const PreferencesSnapshot saved{
        {"NextSceneName", int32_t(3)},
        {"PlayerBank", std::numeric_limits<int32_t>::min()},
        {"max", std::numeric_limits<int32_t>::max()},
        {"", std::string("empty key")},
        {"two words", std::string(" leading and trailing ")},
        {"line\nbreak\r\t", std::string("line\nbreak\r\t")},
        {"back\\slash \\x41", std::string("\\x41 is not A\\")},
        {"caf\xc3\xa9", std::string("\xc3\xbc" "n\xc3\xaf" "c\xc3\xb8" "d\xc3\xa9")},
        {std::string("\0\x01\x7f\xff", 4), std::string("\0", 1)},
        {"looks like a checksum", std::string("x\ncrc32 00000000\n")},
        {"blank", std::string()},
        {"third", 1.0f / 3.0f},
        {"negative zero", -0.0f},
        {"smallest", std::numeric_limits<float>::denorm_min()},
        {"largest", std::numeric_limits<float>::max()},
        {"lowest", std::numeric_limits<float>::lowest()},
        {"infinity", std::numeric_limits<float>::infinity()},
        {"minus infinity", -std::numeric_limits<float>::infinity()},
        {"nan with payload", FloatOf(0x7fc12345u)},
        {"negative nan", FloatOf(0xffc00001u)},
        {"future", UnknownPreference{'q', "any \\ thing, even  two spaces"}},
    };
    ASSERT_EQ(PreferencesFile(fs, path).Save(saved), PreferencesResult::Ok);
    EXPECT_TRUE(SameSnapshot(LoadFresh(), saved));
    // One line per entry plus header and checksum: no escaped byte broke a line.
    const std::string text = Bytes(path);
    // The 21 entries must give 23 line ends; a raw line break left in a key or value would raise
    // the count.
    EXPECT_EQ(size_t(std::count(text.begin(), text.end(), '\n')), saved.size() + 2);
    EXPECT_EQ(text.rfind("tapewise-prefs 1\n", 0), 0u);
}

TEST_F(PreferencesFileTest, UnknownKindsSurviveARewriteUnchanged) {
    // An entry of a kind the engine does not know. Its escape and its double blank must come back
    // as written, which would fail if the value were decoded and encoded again.
    const std::string futureLine = "v Skin red\\x20hat  3 ~\n";
    Put(path, WithChecksum("tapewise-prefs 1\ni PlayerBank 5\n" + futureLine));
    PreferencesFile file(fs, path);
    Preferences prefs(file);
    EXPECT_EQ(prefs.GetInt("PlayerBank"), 5);
    prefs.SetInt("PlayerBank", 6);
    ASSERT_TRUE(prefs.Flush());
    // Comparing the whole file shows that just the 5 and the checksum changed, and that the lines
    // kept their order.
    EXPECT_EQ(Bytes(path), WithChecksum("tapewise-prefs 1\ni PlayerBank 6\n" + futureLine));
}

TEST_F(PreferencesFileTest, AFailedCallAnywhereInASaveLeavesTheOldOrTheNewSnapshot) {
    const PreferencesSnapshot older{{"PlayerBank", int32_t(1)}};
    const PreferencesSnapshot old{{"PlayerBank", int32_t(10)}, {"NextSceneName", int32_t(2)}};
    const PreferencesSnapshot next{{"PlayerBank", int32_t(25)}, {"Name", std::string(100, 'x')}};
    const std::string oldBytes = FormatPreferencesText(old);
    // Saves twice so that both the file and its backup exist before the save under test. Each
    // round must start from this same state, or call number n would not be the same call as in the
    // recorded run.
    auto prepare = [&] {
        for (const std::string& name : Files()) std::filesystem::remove(folder + "/" + name);
        PreferencesFile file(fs, path);
        ASSERT_EQ(file.Save(older), PreferencesResult::Ok);
        ASSERT_EQ(file.Save(old), PreferencesResult::Ok);
        ASSERT_EQ(Bytes(path), oldBytes);
    };

    prepare();
    // With failCall left at 0 this is a run without failures, which yields the list of calls to
    // break one by one below.
    FaultyFileSystem counting;
    ASSERT_EQ(PreferencesFile(counting, path).Save(next), PreferencesResult::Ok);
    const std::vector<std::string> calls = counting.calls;
    const auto replace = std::find(calls.begin(), calls.end(), "rename " + path + TMP);
    ASSERT_NE(replace, calls.end());
    // Turned into a 1-based number to match failCall; the checks on position below count from 0,
    // so the rename itself stands at replaceCall - 1.
    const int replaceCall = int(replace - calls.begin()) + 1;
    // Durable: the new text is on the device before it replaces the file, and the folder entry after.
    auto position = [&](const std::string& call) { return std::find(calls.begin(), calls.end(), call) - calls.begin(); };
    // A call that was never made gets position calls.size(), so its absence fails this check as
    // well.
    EXPECT_LT(position("fsync " + path + TMP), replaceCall - 1);
    EXPECT_LT(position("rename " + path + BAK_TMP), replaceCall - 1);
    // If the rename is at index 20, replaceCall is 21 and the folder sync must be at index 22,
    // with one call between them. As position finds the first match, this also rules out an
    // earlier sync of the folder.
    EXPECT_EQ(position("fsync " + folder), replaceCall + 1);

    for (int n = 1; n <= int(calls.size()); ++n) {
        SCOPED_TRACE("failing call " + std::to_string(n) + ": " + calls[n - 1]);
        prepare();
        FaultyFileSystem faulty;
        faulty.failCall = n;
        LogCapture log;
        // Failed is expected even for calls after the rename, when the new text is already in
        // place: without the remaining steps the save is not confirmed as durable.
        EXPECT_EQ(PreferencesFile(faulty, path).Save(next), PreferencesResult::Failed);
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(log.Count(LogLevel::Error, path), 1);
        // The colon ends the path, so a message about prefs.txt.bak cannot pass for one about
        // prefs.txt.
        EXPECT_EQ(log.Count(LogLevel::Error, calls[n - 1] + ":"), 1);
        // The rename itself counts as before the switch: when it fails, the old file is still
        // there.
        if (n <= replaceCall) {
            EXPECT_EQ(Bytes(path), oldBytes);
        }
        // Checked before loading, which would remove a left-over temporary file.
        EXPECT_EQ(Files(), (std::vector<std::string>{"prefs.txt", "prefs.txt.bak"}));
        EXPECT_TRUE(SameSnapshot(LoadFresh(), n <= replaceCall ? old : next));
    }
}

TEST_F(PreferencesFileTest, ABackupCopyThatFindsNoRoomIsSkippedAndTheSaveSucceeds) {
    // This file system cannot link, so the backup is a copy; the disk fills while it is written.
    const PreferencesSnapshot first{{"PlayerBank", int32_t(1)}}, second{{"PlayerBank", int32_t(2)}},
        third{{"PlayerBank", int32_t(3)}};
    // After these two saves the file holds 2 and the backup holds 1, so a refreshed backup and a
    // skipped one can be told apart.
    ASSERT_EQ(PreferencesFile(fs, path).Save(first), PreferencesResult::Ok);
    ASSERT_EQ(PreferencesFile(fs, path).Save(second), PreferencesResult::Ok);
    FaultyFileSystem faulty;
    faulty.failMatching = "write " + path + BAK_TMP;
    faulty.failCode = ENOSPC;
    LogCapture log;
    EXPECT_EQ(PreferencesFile(faulty, path).Save(third), PreferencesResult::Ok);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no room to refresh the backup"), 1);
    PreferencesSnapshot backup;
    std::string reason;
    ASSERT_TRUE(ParsePreferencesText(Bytes(path + ".bak"), backup, reason)) << reason;
    // Still the first snapshot, not the second: the half-written copy never took the backup's
    // name. The file list below shows that its temporary was removed.
    EXPECT_TRUE(SameSnapshot(backup, first));
    EXPECT_TRUE(SameSnapshot(LoadFresh(), third));
    EXPECT_EQ(Files(), (std::vector<std::string>{"prefs.txt", "prefs.txt.bak"}));
}

TEST_F(PreferencesFileTest, ARepeatedFailureIsReportedOnceUntilASaveSucceeds) {
    FaultyFileSystem faulty;
    faulty.failCode = EROFS;
    const std::string readOnly = "open " + path + TMP;
    // One object serves the whole test, so that what it has already reported can carry over from
    // one save to the next.
    PreferencesFile file(faulty, path);
    LogCapture log;
    faulty.failMatching = readOnly;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(file.Save({{"PlayerBank", int32_t(i)}}), PreferencesResult::Failed);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, std::strerror(EROFS)), 1);

    // A failure at another step is news and is reported at once, although no save has succeeded in
    // between.
    faulty.failMatching = "fsync " + path + TMP;
    EXPECT_EQ(file.Save({{"PlayerBank", int32_t(4)}}), PreferencesResult::Failed);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);

    faulty.failMatching.clear();
    EXPECT_EQ(file.Save({{"PlayerBank", int32_t(5)}}), PreferencesResult::Ok);
    // The same failure as at the start. After the successful save it counts as new, which brings
    // the errors to 3.
    faulty.failMatching = readOnly;
    EXPECT_EQ(file.Save({{"PlayerBank", int32_t(6)}}), PreferencesResult::Failed);
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_TRUE(SameSnapshot(LoadFresh(), {{"PlayerBank", int32_t(5)}}));
}

TEST_F(PreferencesFileTest, ADamagedFileFallsBackToTheBackupOrEmptyAndIsKeptAside) {
    const PreferencesSnapshot current{{"PlayerBank", int32_t(30)}, {"Name", std::string("Ann")}};
    const PreferencesSnapshot backup{{"PlayerBank", int32_t(20)}};
    const std::string good = FormatPreferencesText(current);
    const std::string body = good.substr(0, good.rfind("crc32"));
    std::string flipped = good;
    // The digit 3 is 0x33, and flipping its lowest bit gives 0x32, the digit 2. The bank would
    // then equal the backup's 20, but the flipped file still has a Name, so loading it by mistake
    // would show.
    flipped[good.find("30")] ^= 0x01;  // "30" -> "20": still a well-formed file, but not this one
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The future version and the bad entry carry a correct checksum, so they can be refused only
    // for what they say. The garbage has an explicit length to keep its NUL bytes.
    const Case cases[] = {
        {"empty", ""},
        {"truncated in a line", good.substr(0, good.size() / 2)},
        {"truncated at a line", body},
        {"flipped bit", flipped},
        {"bad checksum", body + "crc32 00000000\n"},
        {"future version", WithChecksum("tapewise-prefs 2\ni PlayerBank 30\n")},
        {"bad entry", WithChecksum("tapewise-prefs 1\ni PlayerBank thirty\n")},
        {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
    };

    // Runs on through both passes, because the files set aside stay in the folder: 8 cases with a
    // backup and 8 without give .corrupt-1 to .corrupt-16.
    int kept = 0;
    for (bool withBackup : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (withBackup ? " with a backup" : " alone"));
            std::filesystem::remove(path + ".bak");
            if (withBackup) Put(path + ".bak", FormatPreferencesText(backup));
            Put(path, c.bytes);
            const std::string aside = path + ".corrupt-" + std::to_string(++kept);
            LogCapture log;
            EXPECT_TRUE(SameSnapshot(LoadFresh(), withBackup ? backup : PreferencesSnapshot{}));
            EXPECT_EQ(log.Count(LogLevel::Error), 1);
            EXPECT_EQ(log.Count(LogLevel::Error, path + " is damaged"), 1);
            EXPECT_EQ(log.Count(LogLevel::Error, aside), 1);
            // The damaged file is moved, not copied, so the next load does not find and report it
            // again.
            EXPECT_FALSE(std::filesystem::exists(path));
            EXPECT_EQ(Bytes(aside), c.bytes);
        }
    }
    // Each damaged file got a name of its own: none was overwritten by a later one.
    for (int i = 0; i < kept; ++i) {
        // The second pass repeats the table: i = 9 is .corrupt-10, and 9 % 8 picks case 1, the
        // file truncated in a line.
        EXPECT_EQ(Bytes(path + ".corrupt-" + std::to_string(i + 1)), cases[i % std::size(cases)].bytes);
    }

    // A damaged backup is kept aside as well.
    Put(path, "");
    Put(path + ".bak", body);
    LogCapture log;
    EXPECT_TRUE(LoadFresh().empty());
    // One error for the empty main file and one for the backup, which lacks its checksum line. The
    // backup's copies are numbered apart from the main file's, hence .bak.corrupt-1 below.
    EXPECT_EQ(log.Count(LogLevel::Error, "is damaged"), 2);
    EXPECT_EQ(Bytes(path + ".bak.corrupt-1"), body);

    // A missing file is no damage: the backup is read, quietly.
    Put(path + ".bak", FormatPreferencesText(backup));
    log.Clear();
    EXPECT_TRUE(SameSnapshot(LoadFresh(), backup));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(PreferencesFileTest, ADamagedFileFoundWhileSavingIsKeptAsideNotReplaced) {
    PreferencesFile file(fs, path);
    ASSERT_EQ(file.Save({{"PlayerBank", int32_t(1)}}), PreferencesResult::Ok);
    ASSERT_EQ(file.Save({{"PlayerBank", int32_t(2)}}), PreferencesResult::Ok);
    // Changes the file behind the object's back, so the next save has to look at what is on the
    // disk before making it the backup.
    Put(path, "damaged after it was read");
    LogCapture log;
    ASSERT_EQ(file.Save({{"PlayerBank", int32_t(3)}}), PreferencesResult::Ok);
    EXPECT_EQ(log.Count(LogLevel::Error, path + ".corrupt-1"), 1);
    EXPECT_EQ(Bytes(path + ".corrupt-1"), "damaged after it was read");
    // The damaged file did not push out the good backup.
    EXPECT_EQ(Bytes(path + ".bak"), FormatPreferencesText({{"PlayerBank", int32_t(1)}}));
}

TEST_F(PreferencesFileTest, AStaleTemporaryFileIsNeverRead) {
    const PreferencesSnapshot old{{"PlayerBank", int32_t(10)}};
    const std::string complete = FormatPreferencesText({{"PlayerBank", int32_t(99)}});
    // Interrupted before the rename, with a complete and valid temporary file.
    Put(path + TMP, complete);
    Put(path + BAK_TMP, complete);
    // Nothing but temporaries exists here, and a complete one with a valid checksum still does not
    // count as a save.
    EXPECT_TRUE(LoadFresh().empty());

    ASSERT_EQ(PreferencesFile(fs, path).Save(old), PreferencesResult::Ok);
    Put(path + TMP, complete);
    LogCapture log;
    EXPECT_TRUE(SameSnapshot(LoadFresh(), old));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // Loading cleared away the temporaries. There is no .bak because the single save had no
    // earlier file to keep.
    EXPECT_EQ(Files(), (std::vector<std::string>{"prefs.txt"}));
}

TEST(PreferencesTextTest, EverySingleBitFlipAndEveryTruncationIsRejected) {
    const std::string text = FormatPreferencesText({
        {"NextSceneName", int32_t(4)},
        {"Volume", 0.75f},
        {"Name", std::string("A b\\c")},
    });
    PreferencesSnapshot out;
    std::string reason;
    ASSERT_TRUE(ParsePreferencesText(text, out, reason));
    for (size_t i = 0; i < text.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string damaged = text;
            damaged[i] = char(damaged[i] ^ (1 << bit));
            // The flips also reach the checksum line. If it contains a letter, bit 5 turns a into
            // A, so the parser must refuse upper-case hex digits even though their value is the
            // same.
            EXPECT_FALSE(ParsePreferencesText(damaged, out, reason)) << "byte " << i << " bit " << bit;
            // The successful parse above filled out, so this shows that a failed parse empties it
            // instead of leaving old entries.
            EXPECT_TRUE(out.empty());
        }
    }
    // The longest piece lacks only the final line break, and must be refused too.
    for (size_t size = 0; size < text.size(); ++size) {
        EXPECT_FALSE(ParsePreferencesText(text.substr(0, size), out, reason)) << "first " << size << " bytes";
    }
}

TEST_F(PreferencesFileTest, TheDataFolderFollowsXdgAndIsCreatedOnSave) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* folder;
    };
    // An absolute XDG_DATA_HOME wins, even without HOME. An unset, empty or relative one falls
    // back to HOME, which must itself be absolute, and with neither the result is empty. A slash
    // at the end of either is not doubled.
    const Case cases[] = {
        {"/data", "/home/u", "/data/tapewise/"},
        {"/data/", "/home/u", "/data/tapewise/"},
        {"", "/home/u", "/home/u/.local/share/tapewise/"},
        {"relative/data", "/home/u/", "/home/u/.local/share/tapewise/"},
        {nullptr, "/home/u", "/home/u/.local/share/tapewise/"},
        {"/data", nullptr, "/data/tapewise/"},
        {nullptr, nullptr, ""},
        {"", "relative", ""},
        {nullptr, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DataFolderFor(c.xdg, c.home), c.folder)
            << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)") << " HOME=" << (c.home ? c.home : "(unset)");
    }
    // Without a folder the message says which: a HOME that is missing or one that is relative.
    EXPECT_EQ(NoDataFolderReasonFor(nullptr), "HOME is not set");
    EXPECT_EQ(NoDataFolderReasonFor(""), "HOME is not set");
    EXPECT_EQ(NoDataFolderReasonFor("relative"), "HOME is not an absolute path ('relative')");

    const char* previous = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = previous ? previous : "";
    setenv("XDG_DATA_HOME", (folder + "/share").c_str(), 1);
    const std::string defaultPath = DefaultPreferencesPath();
    // Restored before the checks, so a failing one cannot leave the changed variable to later
    // tests. A variable that was unset is unset again, not set to an empty value.
    if (previous) setenv("XDG_DATA_HOME", saved.c_str(), 1); else unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(defaultPath, folder + "/share/tapewise/prefs.txt");

    // Neither share nor tapewise exists under the test folder yet, so the save has to create two
    // levels.
    ASSERT_EQ(PreferencesFile(fs, defaultPath).Save({{"PlayerBank", int32_t(1)}}), PreferencesResult::Ok);
    EXPECT_EQ(Bytes(defaultPath), FormatPreferencesText({{"PlayerBank", int32_t(1)}}));
}

}  // namespace Engine
