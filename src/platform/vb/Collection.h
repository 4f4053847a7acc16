#pragma once
// A collection numbered from 1 whose items may carry a text key compared
// without regard to case. It is a value type: copying a collection copies
// its items.
#include "platform/vb/VbError.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

namespace vb {

template <typename T>
class CollectionOf {
public:
    using value_type = T;
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    // Add at the end. An empty key means no key. A key already in use raises
    // KeyAlreadyAssociated (457).
    void add(T item, const QString& key = QString()) { insertAt(m_items.size(), std::move(item), key); }
    // Add before / after the item at a 1-based index or with a key.
    void addBefore(T item, const QString& key, qsizetype beforeIndex)
    {
        insertAt(checkedIndex(beforeIndex), std::move(item), key);
    }
    void addBefore(T item, const QString& key, const QString& beforeKey)
    {
        insertAt(indexOfKeyOrThrow(beforeKey), std::move(item), key);
    }
    void addAfter(T item, const QString& key, qsizetype afterIndex)
    {
        insertAt(checkedIndex(afterIndex) + 1, std::move(item), key);
    }
    void addAfter(T item, const QString& key, const QString& afterKey)
    {
        insertAt(indexOfKeyOrThrow(afterKey) + 1, std::move(item), key);
    }

    // Item by 1-based index (SubscriptOutOfRange, 9, outside 1..count) or by
    // key (InvalidProcedureCall, 5, when no item has it).
    T& item(qsizetype index) { return m_items[size_t(checkedIndex(index))]; }
    const T& item(qsizetype index) const { return m_items[size_t(checkedIndex(index))]; }
    T& item(const QString& key) { return m_items[size_t(indexOfKeyOrThrow(key))]; }
    const T& item(const QString& key) const { return m_items[size_t(indexOfKeyOrThrow(key))]; }
    T& operator[](qsizetype index) { return item(index); }
    const T& operator[](qsizetype index) const { return item(index); }
    T& operator[](const QString& key) { return item(key); }
    const T& operator[](const QString& key) const { return item(key); }

    void remove(qsizetype index) { eraseAt(checkedIndex(index)); }
    void remove(const QString& key) { eraseAt(indexOfKeyOrThrow(key)); }
    void clear()
    {
        m_items.clear();
        m_keys.clear();
        m_index.clear();
    }

    qsizetype count() const { return qsizetype(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    bool contains(const QString& key) const { return !key.isEmpty() && m_index.contains(fold(key)); }
    // 1-based index of the item with this key, 0 when none has it.
    qsizetype indexOf(const QString& key) const
    {
        if (key.isEmpty())
            return 0;
        const auto it = m_index.constFind(fold(key));
        return it == m_index.constEnd() ? 0 : *it + 1;
    }
    // The key the item at a 1-based index was added with ("" when none).
    QString keyAt(qsizetype index) const { return m_keys[size_t(checkedIndex(index))]; }

    // Iteration in collection order.
    iterator begin() { return m_items.begin(); }
    iterator end() { return m_items.end(); }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }

private:
    static QString fold(const QString& key) { return key.toCaseFolded(); }

    // 0-based position of a 1-based index, or error 9.
    qsizetype checkedIndex(qsizetype index) const
    {
        if (index < 1 || index > count())
            throw Error(err::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
        return index - 1;
    }

    qsizetype indexOfKeyOrThrow(const QString& key) const
    {
        const qsizetype i = indexOf(key);
        if (i == 0)
            throw Error(err::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"));
        return i - 1;
    }

    void insertAt(qsizetype pos, T item, const QString& key)
    {
        if (contains(key))
            throw Error(err::KeyAlreadyAssociated,
                        QStringLiteral("This key is already associated with an element of this collection"));
        m_items.insert(m_items.begin() + pos, std::move(item));
        m_keys.insert(m_keys.begin() + pos, key);
        reindexFrom(pos);
    }

    void eraseAt(qsizetype pos)
    {
        if (!m_keys[size_t(pos)].isEmpty())
            m_index.remove(fold(m_keys[size_t(pos)]));
        m_items.erase(m_items.begin() + pos);
        m_keys.erase(m_keys.begin() + pos);
        reindexFrom(pos);
    }

    void reindexFrom(qsizetype pos)
    {
        for (size_t i = size_t(pos); i < m_keys.size(); ++i)
            if (!m_keys[i].isEmpty())
                m_index.insert(fold(m_keys[i]), qsizetype(i));
    }

    std::vector<T> m_items;
    std::vector<QString> m_keys;
    QHash<QString, qsizetype> m_index; // folded key -> 0-based position
};

using Collection = CollectionOf<QVariant>;

} // namespace vb
