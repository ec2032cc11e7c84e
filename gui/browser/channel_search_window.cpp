// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/browser/channel_search_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include "core/lang/television_section.h"

namespace vantelo {
namespace {

// Role under which each result row keeps its channel code; the "nothing found" row is given none.
constexpr int kCodeRole = Qt::UserRole;
// Rows moved at once by Page Up and Page Down.
constexpr int kPageRows = 10;

}  // namespace

// A dialog window of the main window's, like the channel window: kept above
// it, listed once, and with keys of its own (a tool window would lend the
// main window's keys to the arrows typed here).
ChannelSearchWindow::ChannelSearchWindow(QWidget* owner)
    : QWidget(owner, Qt::Dialog), m_query(new QLineEdit(this)), m_results(new QListWidget(this)), m_hint(new QLabel(this))
{
    setObjectName(QStringLiteral("searchWindow"));
    m_query->setObjectName(QStringLiteral("searchQuery"));
    m_query->setClearButtonEnabled(true);
    m_results->setObjectName(QStringLiteral("searchResults"));
    m_results->setFocusPolicy(Qt::NoFocus);  // typing goes on while choosing
    m_results->setUniformItemSizes(true);    // 408 rows laid out at once, every key
    m_hint->setObjectName(QStringLiteral("searchHint"));
    m_hint->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_query);
    layout->addWidget(m_results, 1);
    layout->addWidget(m_hint);
    resize(360, 420);

    // With this filter, the arrow, page and Enter keys typed in the query field steer the result
    // list (see eventFilter).
    m_query->installEventFilter(this);
    connect(m_query, &QLineEdit::textChanged, this, &ChannelSearchWindow::ShowResults);
    connect(m_results, &QListWidget::itemActivated, this, &ChannelSearchWindow::PlayCurrent);
    // Only enabled rows are channels. An empty list and the disabled "nothing found" row both
    // report code 0.
    connect(m_results, &QListWidget::currentItemChanged, this, [this](const QListWidgetItem* item) {
        const bool channel = item != nullptr && (item->flags() & Qt::ItemIsEnabled);
        emit channelSelected(channel ? item->data(kCodeRole).toUInt() : 0);
    });
    // Gives m_search an empty catalogue at once. ShowResults dereferences m_search, so this lets
    // it run from the first keystroke, before the real catalogue arrives.
    SetCatalogue({}, {});
}

void ChannelSearchWindow::SetCatalogue(const ChannelLists& names, const LanguageTexts& texts, const OwnChannels* own)
{
    // Replaces the previous search. The texts come from the kTelevisionSection part of the pack.
    m_search.emplace(names, texts, own);
    m_texts = texts.named(kTelevisionSection);
    setWindowTitle(TextIn(m_texts, TelevisionText::FindTitle));
    m_query->setPlaceholderText(TextIn(m_texts, TelevisionText::FindQuery));
    m_query->setAccessibleName(TextIn(m_texts, TelevisionText::FindQuery));
    m_hint->setText(TextIn(m_texts, TelevisionText::FindHint));
    // Runs the current query again, so the results follow a new pack or language at once.
    ShowResults();
}

void ChannelSearchWindow::Open(const QString& query)
{
    // Setting the text fires textChanged, so the results are filled before the window is shown.
    m_query->setText(query);
    show();
    raise();
    activateWindow();
    m_query->setFocus();
    // Moves the cursor to the end without selecting, so the next key typed adds to the given
    // letter instead of replacing it.
    m_query->end(false);
}

void ChannelSearchWindow::ShowResults()
{
    // Painting is held off while the list is cleared and refilled, then turned back on once.
    m_results->setUpdatesEnabled(false);
    m_results->clear();
    const QString query = m_query->text();
    // Find lists the channels that m_rankDown names after the others. Each row shows the name and
    // group, separated by a dash.
    for (const ChannelSearch::Entry* entry : m_search->Find(query, m_rankDown)) {
        auto* item = new QListWidgetItem(entry->name + QStringLiteral("  —  ") + entry->group, m_results);
        item->setData(kCodeRole, entry->code);
    }
    // The first result is selected at once, so Enter plays it without an arrow key.
    // currentItemChanged then emits channelSelected.
    if (m_results->count() > 0) {
        m_results->setCurrentRow(0);
    } else if (!query.trimmed().isEmpty()) {
        auto* nothing = new QListWidgetItem(TextIn(m_texts, TelevisionText::FindNothing), m_results);
        // With no flags, this row can be neither selected nor activated, and PlayCurrent and
        // MoveChoice treat it as no result.
        nothing->setFlags(Qt::NoItemFlags);
    }
    m_results->setUpdatesEnabled(true);
}

void ChannelSearchWindow::PlayCurrent()
{
    const QListWidgetItem* item = m_results->currentItem();
    // Covers both an empty list and the disabled "nothing found" row.
    if (item == nullptr || !(item->flags() & Qt::ItemIsEnabled))
        return;
    const ChannelCode code = item->data(kCodeRole).toUInt();
    // The window is hidden before channelChosen is emitted.
    hide();
    emit channelChosen(code);
}

void ChannelSearchWindow::MoveChoice(int rows)
{
    // A disabled first row means the list holds only the "nothing found" note, so there is nothing
    // to move to.
    const QListWidgetItem* first = m_results->item(0);
    if (first == nullptr || !(first->flags() & Qt::ItemIsEnabled))
        return;
    // The new row is clamped to the list. With 5 rows and row 2 current, Page Down (+10) gives row
    // 4; from row 0, Up stays at 0.
    m_results->setCurrentRow(std::clamp(m_results->currentRow() + rows, 0, m_results->count() - 1));
}

bool ChannelSearchWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Events for other objects, and events other than key presses, go through unchanged.
    if (watched != m_query || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // The arrows and page keys move through the results while the keyboard
    // stays in the query field.
    switch (key->key()) {
    case Qt::Key_Up:
        MoveChoice(-1);
        return true;
    case Qt::Key_Down:
        MoveChoice(+1);
        return true;
    case Qt::Key_PageUp:
        MoveChoice(-kPageRows);
        return true;
    case Qt::Key_PageDown:
        MoveChoice(+kPageRows);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        PlayCurrent();
        return true;
    // Every other key reaches the line edit as typing.
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void ChannelSearchWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape only hides the window. The query and results stay until the next Open replaces the
    // query.
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace vantelo
