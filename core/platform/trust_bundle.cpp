// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/trust_bundle.h"

#include <QDir>
#include <QTemporaryFile>

#include "core/platform/bounded_file.h"

namespace vantelo {

TrustBundle::TrustBundle(const TrustStore& store)
{
    const QStringList files = TrustedCertificateFiles(store);
    const QString systemFile = QString::fromLatin1(kSystemCaFile);
    if (files == QStringList{systemFile}) {
        m_file = systemFile;
        m_isSystem = true;
        return;
    }
    for (const QString& file : files) {
        QByteArray bytes;
        const UniqueFd descriptor = OpenForReading(file);
        if (descriptor.valid() &&
            ReadBoundedFile(descriptor.get(), kMaxCertificateFileBytes, bytes) == FileRefusal::None)
            m_certificates += bytes + '\n';
    }
    m_copy = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/vantelo-trust-XXXXXX.pem"));
    if (m_copy->open() && m_copy->write(m_certificates) == m_certificates.size() && m_copy->flush()) {
        m_file = m_copy->fileName();
        return;
    }
    // No copy can be written: trust nothing rather than whatever the store names.
    m_copy.reset();
    m_certificates.clear();
    m_file = QStringLiteral("/dev/null");
}

TrustBundle::TrustBundle(TrustBundle&&) noexcept = default;
TrustBundle& TrustBundle::operator=(TrustBundle&&) noexcept = default;
TrustBundle::~TrustBundle() = default;

}  // namespace vantelo
