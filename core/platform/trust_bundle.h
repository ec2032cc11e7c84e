// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include <QByteArray>
#include <QString>

#include "core/platform/trust_store.h"

class QTemporaryFile;

namespace vantelo {

// The trusted certificates in one file, the one place that decides which
// HTTPS servers the player's own requests, the engine and the stream check
// accept: each is handed this file and nothing else, so none of them reads
// SSL_CERT_FILE or SSL_CERT_DIR on its own.
//
// The store's files are read once here, each a regular file of at most
// kMaxCertificateFileBytes, without ever waiting (a pipe or a device named by
// the environment is passed over, never read). For the system's own store the
// file is the system's bundle; any other is copied into a private temporary
// file, kept as long as this object. What cannot be read is not trusted:
// fewer servers trusted, never more.
class TrustBundle {
public:
    explicit TrustBundle(const TrustStore& store);
    TrustBundle(TrustBundle&&) noexcept;
    TrustBundle& operator=(TrustBundle&&) noexcept;
    ~TrustBundle();

    // The file to hand to a TLS client.
    const QString& file() const { return m_file; }
    // True when the file is the system's bundle as it stands.
    bool isSystem() const { return m_isSystem; }
    // The certificates as PEM text (empty for the system's bundle, which a
    // client reads itself).
    const QByteArray& certificates() const { return m_certificates; }

private:
    QString m_file;
    bool m_isSystem = false;
    QByteArray m_certificates;
    std::unique_ptr<QTemporaryFile> m_copy;
};

// Larger than any real bundle (the system's is about 200 KiB).
inline constexpr qint64 kMaxCertificateFileBytes = 4 * 1024 * 1024;

}  // namespace vantelo
