#pragma once

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace orbel::config {

// What a key reaches of its control: any control's state (enabled, shown,
// caption), or the value of one kind, so a key to a check box cannot read
// an edit's text.
enum class KeyKind {
    Any,
    Text,   // edits, mask edits, toggles
    Check,  // check boxes, radio buttons, group boxes with a check box
    List,   // drop-down lists
    Number, // spin edits, track bars
};

// A key written in code, with the kind it was written for.
struct KeyInCode {
    QString name;
    KeyKind kind = KeyKind::Any;
};

// The keys code uses. Every one registers itself before main runs and the
// section layout checks each name and kind when it is built, so a misspelt
// or mistyped name stops the program at start-up rather than at the click
// that uses it.
std::vector<KeyInCode>& ControlKeysInCode();

// A control name of one kind. Written in code as TextCtl<"ERAButton"> (any
// kind) or CheckCtl<"UsePCheckBox"> and friends, it is checked at start-up;
// made from a name found at run time (a descriptor's, a document's), the
// model checks its kind where it is used.
template <KeyKind Kind> class Key {
public:
    Key(const QString& name)
        : m_name(name)
    {
    }
    // Only the ..Ctl<> templates and families register.
    struct Registered {};
    Key(const char* name, Registered)
        : m_name(QString::fromUtf8(name))
    {
        ControlKeysInCode().push_back({m_name, Kind});
    }

    static constexpr KeyKind kind = Kind;
    const QString& name() const { return m_name; }
    operator const QString&() const { return m_name; }

private:
    QString m_name;
};

using ControlKey = Key<KeyKind::Any>;
using TextKey = Key<KeyKind::Text>;
using CheckKey = Key<KeyKind::Check>;
using ListKey = Key<KeyKind::List>;
using NumberKey = Key<KeyKind::Number>;

template <std::size_t Size> struct KeyText {
    constexpr KeyText(const char (&text)[Size]) { std::copy_n(text, Size, chars); }
    char chars[Size];
};

template <KeyText Name> inline const ControlKey Ctl{Name.chars, ControlKey::Registered{}};
template <KeyText Name> inline const TextKey TextCtl{Name.chars, TextKey::Registered{}};
template <KeyText Name> inline const CheckKey CheckCtl{Name.chars, CheckKey::Registered{}};
template <KeyText Name> inline const ListKey ListCtl{Name.chars, ListKey::Registered{}};
template <KeyText Name> inline const NumberKey NumberCtl{Name.chars, NumberKey::Registered{}};

// Numbered controls of one kind: the pattern numbers them with %1 (and %2 for
// a second number), each number within its range but for the missing ones.
// All of them register.
template <KeyKind Kind> class KeyFamily {
public:
    KeyFamily(const char* pattern, int first, int last, int first2 = 0, int last2 = 0)
        : KeyFamily(pattern, first, last, first2, last2, {})
    {
    }
    // Numbers within first..last that name no control.
    KeyFamily(const char* pattern, int first, int last, std::initializer_list<int> missing)
        : KeyFamily(pattern, first, last, 0, 0, missing)
    {
    }

    int first() const { return m_first; }
    int last() const { return m_last; }
    bool has(int n) const
    {
        return n >= m_first && n <= m_last && std::find(m_missing.begin(), m_missing.end(), n) == m_missing.end();
    }

    Key<Kind> operator()(int n) const
    {
        Q_ASSERT(has(n));
        return m_pattern.arg(n);
    }
    Key<Kind> operator()(int n, int m) const
    {
        Q_ASSERT(has(n) && m >= m_first2 && m <= m_last2);
        return m_pattern.arg(n).arg(m);
    }

    // The names numbered from..to (of the first number).
    QStringList range(int from, int to) const
    {
        QStringList names;
        for (int n = from; n <= to; ++n) {
            if (!has(n))
                continue;
            if (!m_pattern.contains(QLatin1String("%2")))
                names << (*this)(n);
            else
                for (int m = m_first2; m <= m_last2; ++m)
                    names << (*this)(n, m);
        }
        return names;
    }
    QStringList all() const { return range(m_first, m_last); }

private:
    KeyFamily(const char* pattern, int first, int last, int first2, int last2, std::initializer_list<int> missing)
        : m_pattern(QString::fromLatin1(pattern))
        , m_first(first)
        , m_last(last)
        , m_first2(first2)
        , m_last2(last2)
        , m_missing(missing)
    {
        for (const QString& name : all())
            ControlKeysInCode().push_back({name, Kind});
    }

    QString m_pattern;
    int m_first;
    int m_last;
    int m_first2;
    int m_last2;
    std::vector<int> m_missing;
};

using ControlFamily = KeyFamily<KeyKind::Any>;
using TextFamily = KeyFamily<KeyKind::Text>;
using CheckFamily = KeyFamily<KeyKind::Check>;
using ListFamily = KeyFamily<KeyKind::List>;
using NumberFamily = KeyFamily<KeyKind::Number>;

} // namespace orbel::config
