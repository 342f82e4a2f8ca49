#pragma once

#include <QString>

class PendingErrors;
class QPlainTextEdit;
class QTimer;

// Keeps the Errors tab up with the collected error text, at each tick of its timer: only a new tail is
// added while the tab still shows an earlier text, so a long error text stays cheap to follow; text
// typed into the tab is replaced at the next tick.
class ErrorsView
{
public:
    ErrorsView(QPlainTextEdit &edit, const PendingErrors &errors);
    void followWith(QTimer &timer); // refreshes at every tick, and starts the timer
    void refresh();

private:
    QPlainTextEdit &m_edit;
    const PendingErrors &m_errors;
    QString m_shown; // what the tab was last set to
};
