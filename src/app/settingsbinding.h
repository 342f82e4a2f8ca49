#pragma once

#include "app/appservices.h"

#include <QObject>
#include <functional>
#include <vector>

class QWidget;
class SettingsStore;
struct MainWindowControls;

// Binds the window's option controls to settings.ini: one table names each key, what a missing or
// empty key reads as, the control that shows it and the control's event that writes it back.
// Creation reads the keys in the table's order; a refused write shows one box and ends its handler,
// and during the load it ends the load.
class SettingsBinding : public QObject
{
public:
    // The control's event that writes the key.
    enum class Event {
        TextChanged,      // a line box or a multi-line box: the whole text
        FirstLineChanged, // the URL list: its first line; a list emptied completely writes nothing
        EditTextChanged,  // an editable choice: the text typed or chosen
        Chosen,           // a fixed choice: the text of the item chosen
        Toggled,          // a check box or a checkable menu item: "1" or "0"
        ValueChanged,     // a number box
        ScopeChosen,      // the scope buttons: the chosen one writes DomainOnly, then SubDomainOnly
    };
    struct Entry
    {
        QString key;
        QString defaultValue; // what a missing or empty key reads as
        QObject *control;
        Event event;
        std::function<void()> afterWrite = {}; // a rule between controls, run once the key is written
    };

    SettingsBinding(SettingsStore &settings, const MainWindowControls &controls, const AppServices &services,
                    QWidget *window);

    // Puts every stored value into its control; a control whose state really changes writes its key
    // back through its own event.
    void load();

private:
    void connectWrites(const Entry &entry);
    void show(const Entry &entry);
    bool write(const QString &key, const QString &value);

    SettingsStore &m_settings;
    const MainWindowControls &m_controls;
    AppServices m_services;
    QWidget *m_window;
    std::vector<Entry> m_table;
    bool m_loading = false;    // applying stored values: a refused write ends the load
    bool m_loadFailed = false;
};
