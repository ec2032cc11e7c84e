// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include <QDBusConnection>
#include <QObject>

class QDBusPendingCallWatcher;
class QDBusVariant;
class QVariant;

namespace vantelo {

enum class ColorScheme { Light, Dark };

// The colour scheme of the portal's "color-scheme" setting: 1 prefers dark, 0
// (no preference) and 2 prefer light. The value may come wrapped in a variant
// or two; anything but an unsigned number of those three is no answer.
std::optional<ColorScheme> ColorSchemeOfSetting(const QVariant& value);

// The colour scheme the user chose for the desktop, as the desktop portal's
// settings on the session bus give it. Asks once, without waiting for the
// answer, then follows every change the portal announces. Without a session
// bus or a portal, or when the portal fails, does not answer in time or gives
// something else than a scheme, it says nothing.
class DesktopColorScheme final : public QObject {
    Q_OBJECT
public:
    explicit DesktopColorScheme(const QDBusConnection& bus, QObject* parent = nullptr);

signals:
    // The scheme as first read, then after each change.
    void changed(vantelo::ColorScheme scheme);

private slots:
    void OnSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    void OnReadAnswered(QDBusPendingCallWatcher& call);

    // A change announced before the first reading was answered is newer than
    // that answer, which is then dropped.
    bool m_changeAnnounced = false;
};

}  // namespace vantelo
