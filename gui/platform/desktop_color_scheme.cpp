// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/desktop_color_scheme.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QVariant>

namespace vantelo {
namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorSchemeKey = QStringLiteral("color-scheme");

// The windows show in the style's own colours meanwhile; a portal this slow
// is taken as none, rather than repainting them much later.
constexpr int kReadTimeoutMs = 3000;

// Read answers a variant holding the setting's variant; the signal carries the
// setting's variant alone.
constexpr int kMostWrappings = 2;

}  // namespace

std::optional<ColorScheme> ColorSchemeOfSetting(const QVariant& value)
{
    QVariant unwrapped = value;
    for (int i = 0; i < kMostWrappings && unwrapped.metaType() == QMetaType::fromType<QDBusVariant>(); ++i)
        unwrapped = qvariant_cast<QDBusVariant>(unwrapped).variant();
    if (unwrapped.metaType() != QMetaType::fromType<uint>())
        return std::nullopt;
    switch (unwrapped.toUInt()) {
    case 0:
    case 2:
        return ColorScheme::Light;
    case 1:
        return ColorScheme::Dark;
    default:
        return std::nullopt;
    }
}

DesktopColorScheme::DesktopColorScheme(const QDBusConnection& bus, QObject* parent) : QObject(parent)
{
    if (!bus.isConnected())
        return;
    QDBusConnection connection = bus;
    // The bus finds the slot by the names of its argument types, which must
    // be known to Qt's type system before the first signal can be matched.
    qRegisterMetaType<QDBusVariant>();
    connection.connect(kPortalService, kPortalPath, kSettingsInterface, QStringLiteral("SettingChanged"), this,
                       SLOT(OnSettingChanged(QString, QString, QDBusVariant)));
    QDBusMessage read = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kSettingsInterface,
                                                       QStringLiteral("Read"));
    read << kAppearance << kColorSchemeKey;
    auto* call = new QDBusPendingCallWatcher(connection.asyncCall(read, kReadTimeoutMs), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* answered) {
        OnReadAnswered(*answered);
        answered->deleteLater();
    });
}

void DesktopColorScheme::OnReadAnswered(QDBusPendingCallWatcher& call)
{
    const QDBusPendingReply<QDBusVariant> reply = call;
    if (reply.isError() || m_changeAnnounced)
        return;
    if (const std::optional<ColorScheme> scheme = ColorSchemeOfSetting(reply.argumentAt(0)))
        emit changed(*scheme);
}

void DesktopColorScheme::OnSettingChanged(const QString& group, const QString& key, const QDBusVariant& value)
{
    if (group != kAppearance || key != kColorSchemeKey)
        return;
    m_changeAnnounced = true;
    if (const std::optional<ColorScheme> scheme = ColorSchemeOfSetting(value.variant()))
        emit changed(*scheme);
}

}  // namespace vantelo
