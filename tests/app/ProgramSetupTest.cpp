// Where the program finds Vornamen.csv and keeps Postello.ini: beside the executable for a
// copy of its user's own, in the share folder and the user's configuration folder when
// installed.
#include "app/ProgramSetup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Creates an empty file together with its missing parent folders. A failed assertion here ends
// this helper, not the calling test.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

TEST(ProgramPathsFor, BesideTheExecutableUnlessInstalled)
{
    enum class Where { Beside, Installed };
    struct Case
    {
        const char *name;
        bool firstNamesBeside;  // prefix/bin/Vornamen.csv
        bool firstNamesShared;  // prefix/share/postello/Vornamen.csv
        bool configFolderKnown; // the system names a configuration folder for the key
        Where data;
        Where config;
    };
    // A Vornamen.csv beside the executable wins over the shared one, as the fourth row shows.
    // Installed mode needs the shared table without one beside it; if there is then no
    // configuration folder, the settings fall back to the executable's folder while the table
    // still comes from the share folder.
    const Case cases[] = {
        {"the build's output folder", true, false, true, Where::Beside, Where::Beside},
        {"a copy without its first-name table", false, false, true, Where::Beside, Where::Beside},
        {"the installed package", false, true, true, Where::Installed, Where::Installed},
        {"a user's own copy in an installed prefix", true, true, true, Where::Beside, Where::Beside},
        {"installed, no configuration folder", false, true, false, Where::Installed, Where::Beside},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir prefix;
        ASSERT_TRUE(prefix.isValid());
        // The trailing slash matters: the expected paths are built by plain concatenation, and
        // executableDir is expected to end in it.
        const QString bin = prefix.filePath("bin") + '/';
        const QString share = prefix.filePath("share/postello") + '/';
        // This path is only named, not created, so the check at the end of the loop can tell
        // whether programPathsFor made a folder.
        const QString keyFile = prefix.filePath("home/.config/Postello/password.key");
        QDir().mkpath(bin);
        if (c.firstNamesBeside)
            touch(bin + "Vornamen.csv");
        if (c.firstNamesShared)
            touch(share + "Vornamen.csv");

        // An empty key path tells the function that the system names no configuration folder.
        const ProgramPaths paths = programPathsFor(prefix.filePath("bin"), c.configFolderKnown ? keyFile : QString());

        EXPECT_EQ(paths.executableDir, bin);
        EXPECT_EQ(paths.firstNamesFile(), (c.data == Where::Beside ? bin : share) + "Vornamen.csv");
        EXPECT_EQ(paths.configFile, c.config == Where::Beside ? bin + "Postello.ini"
                                                              : prefix.filePath("home/.config/Postello/Postello.ini"));
        EXPECT_EQ(paths.keyFile, c.configFolderKnown ? keyFile : QString());
        EXPECT_FALSE(QFileInfo::exists(prefix.filePath("home"))) << "deciding makes nothing";
    }
}

TEST(MakeConfigFolder, MakesTheMissingFolderForTheOwnerOnly)
{
    QTemporaryDir home;
    ProgramPaths paths;
    paths.configFile = home.filePath(".config/Postello/Postello.ini");
    ASSERT_TRUE(makeConfigFolder(paths));
    const QFileInfo folder(home.filePath(".config/Postello"));
    ASSERT_TRUE(folder.isDir());
    // Masks out the owner's bits; none of the six group and other bits may remain set.
    EXPECT_EQ(folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                      | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
    EXPECT_TRUE(makeConfigFolder(paths)) << "an existing folder is fine";

    // A file where the folder should be: no folder, and the first save will say so.
    touch(home.filePath("blocked"));
    // "blocked" is a regular file, so no folder of that name can be made and the call has to
    // report false.
    paths.configFile = home.filePath("blocked/Postello.ini");
    EXPECT_FALSE(makeConfigFolder(paths));
}

} // namespace
