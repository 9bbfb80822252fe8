#include "platform/file_types.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <cstdlib>

#include "platform/registry.h"
#include "testkit/scoped_env.h"

namespace orvane {
namespace {

TEST(VideoTypes, RegisteredInTheStoreAndWithTheDesktop) {
    testkit::ScopedEnvironment env;
    RegisterVideoTypes();
    EXPECT_EQ(ReadStoredString(kHKeyClassesRoot, ".bbb", ""), "Bink.Document");
    EXPECT_EQ(ReadStoredString(kHKeyClassesRoot, ".sss", ""), "Smacker.Document");

    QFile package(QString(std::getenv("XDG_DATA_HOME")) +
                  "/mime/packages/orvane-viewer-videos.xml");
    ASSERT_TRUE(package.open(QIODevice::ReadOnly));
    const QByteArray xml = package.readAll();
    EXPECT_TRUE(xml.contains("<glob pattern=\"*.bbb\"/>"));
    EXPECT_TRUE(xml.contains("<glob pattern=\"*.sss\"/>"));

    // A second start finds everything in place and leaves the store file as it was: the
    // store is written by replacing the file, so a write shows as a new inode.
    struct stat before {};
    ASSERT_EQ(stat(RegistryPath().c_str(), &before), 0);
    RegisterVideoTypes();
    struct stat after {};
    ASSERT_EQ(stat(RegistryPath().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the store was written again";
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(ReadStoredString(kHKeyClassesRoot, ".bbb", ""), "Bink.Document");
}

}  // namespace
}  // namespace orvane
