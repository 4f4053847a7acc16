#pragma once
// Calls by name: routines, callbacks and forms named in tables and
// descriptors are looked up here, without regard to case. The
// registries are filled by explicit register functions called at start-up
// (never by static initialisers, which static libraries drop).
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class QWidget;

namespace ui {

template <class T>
class Registry {
public:
    // Registers value under name, replacing an earlier one; returns false when it replaced one.
    bool add(const QString& name, T value)
    {
        const QString key = fold(name);
        const bool fresh = !m_items.contains(key);
        m_items.insert(key, Entry{name.trimmed(), std::move(value)});
        return fresh;
    }
    // The value registered under name (any case); nullopt when there is none.
    std::optional<T> find(const QString& name) const
    {
        auto it = m_items.constFind(fold(name));
        if (it == m_items.constEnd())
            return std::nullopt;
        return it->value;
    }
    // Whether name (any case) is registered.
    bool contains(const QString& name) const { return m_items.contains(fold(name)); }
    // Removes name (any case); returns whether it was there.
    bool remove(const QString& name) { return m_items.remove(fold(name)) > 0; }
    // The registered names as they were given, sorted without regard to case.
    QStringList names() const
    {
        QStringList out;
        for (const auto& e : m_items)
            out << e.name;
        out.sort(Qt::CaseInsensitive);
        return out;
    }
    // Number of registered names.
    int size() const { return int(m_items.size()); }
    // Forgets every name.
    void clear() { m_items.clear(); }

private:
    struct Entry {
        QString name;
        T value;
    };
    static QString fold(const QString& name) { return name.trimmed().toCaseFolded(); }
    QHash<QString, Entry> m_items;
};

// Makes a form by name; the parent is the MDI area or owner window, may be null.
using FormFactory = std::function<QWidget*(QWidget* parent)>;
// A callback named in a table or descriptor.
using Callback = std::function<QVariant(const QVariantList& args)>;

// Forms opened by name.
Registry<FormFactory>& formRegistry();
// Callbacks by name.
Registry<Callback>& callbackRegistry();

// Makes the form registered under name; nullptr when the name is unknown.
QWidget* createForm(const QString& name, QWidget* parent = nullptr);

} // namespace ui
