// SPDX-License-Identifier: GPL-3.0-or-later
// The one file of trusted certificates: what the store names is read once,
// bounded, regular files only, and never waited on.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/platform/trust_bundle.h"
#include "support/file_bytes.h"

namespace vantelo {
namespace {

using test::ReadBytes;
using test::WriteBytes;

const QByteArray kCertificate = "-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n";

TEST(TrustBundleTest, TheSystemStoreIsTheSystemsBundleAsItStands)
{
    const TrustBundle bundle(TrustStore{QString::fromLatin1(kSystemCaFile), {QString::fromLatin1(kSystemCaDirectory)}});
    EXPECT_TRUE(bundle.isSystem());
    EXPECT_EQ(bundle.file(), QString::fromLatin1(kSystemCaFile));
}

// SSL_CERT_FILE naming a pipe froze the close (the check's thread waited on
// it), and naming the zero device made the engine read gigabytes. Nothing but
// a regular file of bounded size is read, once; the rest is not trusted.
TEST(TrustBundleTest, APipeOrDeviceInTheEnvironmentFrozeOrReadForEver)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe.pem"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString huge = dir.filePath(QStringLiteral("huge.pem"));
    QFile hugeFile(huge);
    ASSERT_TRUE(hugeFile.open(QIODevice::WriteOnly) && hugeFile.resize(kMaxCertificateFileBytes + 1));
    hugeFile.close();
    const QString folder = dir.filePath(QStringLiteral("certs"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(WriteBytes(folder + QStringLiteral("/12345678.0"), kCertificate));

    for (const QString& file : {pipe, QStringLiteral("/dev/zero"), huge, dir.filePath(QStringLiteral("missing.pem")),
                                dir.filePath(QStringLiteral("certs"))}) {
        SCOPED_TRACE(file.toStdString());
        const TrustBundle bundle(TrustStore{file, {folder}});
        EXPECT_FALSE(bundle.isSystem());
        // Only the folder's certificate: nothing of the file named.
        EXPECT_EQ(bundle.certificates(), kCertificate + '\n');
        EXPECT_EQ(ReadBytes(bundle.file()), bundle.certificates());
        EXPECT_NE(bundle.file(), file);
    }
}

}  // namespace
}  // namespace vantelo
