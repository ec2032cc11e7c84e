// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include <QSslConfiguration>

#include "core/platform/trust_bundle.h"
#include "core/platform/trust_store.h"

namespace vantelo {

// The servers the player trusts over HTTPS, handed both to the engine and to
// the player's own playlist requests from the one trust bundle, so that the
// two accept and refuse the same servers as the stream check. Used on the GUI
// thread only.
class StreamTrust {
public:
    explicit StreamTrust(const TrustStore& store);

    // The one file the engine reads its trusted certificates from (it takes a
    // single file; handed a folder, it trusts nothing).
    QString EngineCaFile() const { return m_bundle.file(); }

    // For the player's own requests: trusts the same certificates and nothing
    // else. Made on first use: for any store but the system's own, Qt parses
    // every certificate (the system's would take it some 50 ms).
    const QSslConfiguration& SslConfiguration();

private:
    TrustBundle m_bundle;
    std::optional<QSslConfiguration> m_sslConfiguration;
};

}  // namespace vantelo
