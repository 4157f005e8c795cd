// The player's track folder: file names come from the track's name and never leave the folder,
// renaming keeps the file and the records, and a refused file is listed with its reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/tracks/TrackLibrary.h"

using namespace tracks;
namespace fs = std::filesystem;

namespace {

// A scratch directory for one test. It can only be made while a test is running, since its path
// takes the name of the current test, which keeps the tests of one run apart.
struct Folder {
    fs::path path =
        fs::temp_directory_path() /
        ("tracks-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same seed may have left. The directory is not created
    // here: the library has to make it on the first save, and a test that writes files by hand
    // must see that it exists first.
    Folder() { fs::remove_all(path); }
    // Runs on an early return from a failed assertion too, so a failing test leaves nothing
    // behind.
    ~Folder() { fs::remove_all(path); }
};

// The pieces are the same for every name, so tracks made here differ by name alone and share one
// content key.
Track named(const std::string& name) {
    Track t;
    t.name = name;
    t.pieces = {{'S', 60, 0}, {'U', 20, 3}, {'G', 12, 2}, {'S', 60, 0}};
    return t;
}

}  // namespace

TEST(TrackLibrary, FileNamesComeFromTheNameAndStayInTheFolder) {
    Folder dir;
    // The library sits one level below the scratch directory, so a file written one level too high
    // would still be found by the count below.
    TrackLibrary lib(dir.path / "tracks");
    std::string error;
    // Order matters: the first two names both reduce to sky-loop, and the later one gets the
    // number. Separators, dots and bytes outside ASCII do not survive, and a name with nothing
    // left falls back to "track".
    const struct {
        const char* name;
        const char* file;
    } cases[] = {
        {"Sky Loop!", "sky-loop.track"},          {"Sky loop", "sky-loop-2.track"},
        {"../../etc/passwd", "etc-passwd.track"}, {"/", "track.track"},
        {"\xC3\xA9t\xC3\xA9", "t.track"},
    };
    for (const auto& c : cases) {
        auto file = lib.saveNew(named(c.name), error);
        ASSERT_TRUE(file) << error;
        EXPECT_EQ(*file, c.file);
    }
    size_t files = 0;
    // Adds 1 for each regular file and 0 for a directory; the total must equal the number of
    // saves, so none overwrote another.
    for (const auto& e : fs::recursive_directory_iterator(dir.path)) files += e.is_regular_file();
    EXPECT_EQ(files, std::size(cases));
    // Operations take a plain file name only.
    for (const char* bad :
         {"../sky-loop.track", "/etc/passwd", ".hidden.track", "sky-loop.txt", ""}) {
        // Deleting and loading both have to turn down paths, hidden names and other extensions,
        // not just names that are absent.
        EXPECT_FALSE(lib.remove(bad, error)) << bad;
        EXPECT_FALSE(lib.load(bad).track) << bad;
    }
}

TEST(TrackLibrary, RenameKeepsTheFileAndTheKeyDeleteRemovesIt) {
    Folder dir;
    TrackLibrary lib(dir.path);
    std::string error;
    const Track t = named("First");
    const std::string file = *lib.saveNew(t, error);
    // The new name passes through the same cleaning as a saved one, which drops the spaces and the
    // newline.
    ASSERT_TRUE(lib.rename(file, "  Second\n", error)) << error;
    // Loading by the old file name proves that only the name inside the file changed.
    ParseResult r = lib.load(file);
    ASSERT_TRUE(r.track) << r.error;
    EXPECT_EQ(r.track->name, "Second");
    EXPECT_EQ(contentKey(*r.track), contentKey(t));
    ASSERT_TRUE(lib.remove(file, error)) << error;
    EXPECT_TRUE(lib.list().empty());
    // Deleting a file that is already gone is reported as a failure, not passed over.
    EXPECT_FALSE(lib.remove(file, error));
}

TEST(TrackLibrary, ARefusedFileIsListedLastWithItsReasonAndLeftAsItIs) {
    Folder dir;
    TrackLibrary lib(dir.path);
    std::string error;
    // Saved in reverse order, so the list must be sorted by name and not by time of saving to
    // pass.
    lib.saveNew(named("Zed"), error);
    lib.saveNew(named("Alpha"), error);
    const std::string broken = "stuntdrive-track 1\nname Broken\nS60\nQ1\nend\n";
    // The temporary stream closes at the end of the statement, so the whole text is on disk before
    // the folder is listed. The saves above have already created the folder.
    std::ofstream(dir.path / "broken.track") << broken;
    std::ofstream(dir.path / "notes.txt") << "not a track";
    const auto list = lib.list();
    // Two good tracks and the broken one; notes.txt is passed over because of its extension.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].track->name, "Alpha");
    EXPECT_EQ(list[1].track->name, "Zed");
    EXPECT_FALSE(list[2].track);
    EXPECT_NE(list[2].error.find("line 4: \"Q1\" is no piece"), std::string::npos) << list[2].error;
    std::ifstream in(dir.path / "broken.track");
    std::string kept((std::istreambuf_iterator<char>(in)), {});
    // Listing must not repair, rewrite or delete a file it refuses.
    EXPECT_EQ(kept, broken);
}

TEST(TrackLibrary, TheFileReaderRefusesWhatIsNoTrackFileBeforeReadingIt) {
    Folder dir;
    // The folder carries the track extension, so its name alone cannot give it away. This call
    // also creates the scratch directory that the next line writes into.
    fs::create_directories(dir.path / "a folder.track");
    // One byte over the limit, the smallest size that has to be refused.
    std::ofstream(dir.path / "huge.track") << std::string(tracks::kMaxFileBytes + 1, 'S');
    // /dev/zero never ends, so a reader that went on to end of file would not return. It has to be
    // refused for not being a regular file, before any read.
    const struct {
        fs::path path;
        const char* reason;
    } cases[] = {
        {dir.path / "a folder.track", "not a readable file"},
        {dir.path / "missing.track", "not a readable file"},
        {"/dev/zero", "not a readable file"},
        {dir.path / "huge.track", "larger than a track can be"},
    };
    for (const auto& c : cases) {
        const ParseResult r = readTrackFile(c.path);
        EXPECT_FALSE(r.track) << c.path;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.path.filename().string()), std::string::npos) << "the reason names the file";
    }
}
