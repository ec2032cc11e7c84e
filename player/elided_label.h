// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QString>

namespace vantelo {

// A one-line label whose text, where it does not fit, is cut at a character
// and ends in "…", never mid-word without a sign. The whole text stays its
// tooltip and the name a screen reader says.
class ElidedLabel final : public QLabel {
public:
    explicit ElidedLabel(QWidget* parent);

    void SetWholeText(const QString& text);
    const QString& wholeText() const { return m_wholeText; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ShowWhatFits();

    QString m_wholeText;
};

}  // namespace vantelo
