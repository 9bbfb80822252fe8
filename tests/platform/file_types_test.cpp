#include "platform/file_types.h"

#include <gtest/gtest.h>

#include <QFile>
#include <cstdlib>

#include "platform/registry.h"
#include "testkit/scoped_env.h"

namespace orvane {
namespace {

TEST(VideoTypes, RegisteredInTheStoreAndWithTheDesktop) {
    testkit::ScopedEnvironment env;
    RegisterVideoTypes();
    EXPECT_EQ(ReadRegString(kHKeyClassesRoot, ".bbb", ""), "Bink.Document");
    EXPECT_EQ(ReadRegString(kHKeyClassesRoot, ".sss", ""), "Smacker.Document");

    QFile package(QString(std::getenv("XDG_DATA_HOME")) +
                  "/mime/packages/orvane-viewer-videos.xml");
    ASSERT_TRUE(package.open(QIODevice::ReadOnly));
    const QByteArray xml = package.readAll();
    EXPECT_TRUE(xml.contains("<glob pattern=\"*.bbb\"/>"));
    EXPECT_TRUE(xml.contains("<glob pattern=\"*.sss\"/>"));

    // A second start finds everything in place and changes nothing.
    RegisterVideoTypes();
    EXPECT_EQ(ReadRegString(kHKeyClassesRoot, ".bbb", ""), "Bink.Document");
}

}  // namespace
}  // namespace orvane
