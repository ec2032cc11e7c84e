// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/stream_trust.h"

#include <QSslCertificate>

namespace vantelo {

StreamTrust::StreamTrust(const TrustStore& store) : m_bundle(store) {}

const QSslConfiguration& StreamTrust::SslConfiguration()
{
    if (!m_sslConfiguration) {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        // Qt's own default looks each certificate up in the system's folder when
        // a server names its issuer: the system's certificates, at no cost.
        // Any other store replaces that lookup.
        if (!m_bundle.isSystem())
            configuration.setCaCertificates(QSslCertificate::fromData(m_bundle.certificates(), QSsl::Pem));
        m_sslConfiguration = configuration;
    }
    return *m_sslConfiguration;
}

}  // namespace vantelo
