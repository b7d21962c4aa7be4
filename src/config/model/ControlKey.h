#pragma once

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstddef>

namespace orbel::config {

// The control names rule code uses. Every name registers itself before main
// runs and the section layout checks them all when it is built, so a misspelt
// name stops the program at start-up rather than at the click that uses it.
QStringList& ControlNamesInCode();

// A control name written in rule code: Ctl<"ERAButton">.
class ControlKey {
public:
    explicit ControlKey(const char* name)
        : m_name(QString::fromUtf8(name))
    {
        ControlNamesInCode() << m_name;
    }
    operator const QString&() const { return m_name; }

private:
    QString m_name;
};

template <std::size_t Size> struct KeyText {
    constexpr KeyText(const char (&text)[Size]) { std::copy_n(text, Size, chars); }
    char chars[Size];
};

template <KeyText Name> inline const ControlKey Ctl{Name.chars};

// Numbered controls of one kind: the pattern numbers them with %1 (and %2 for
// a second number), each number within its range. All of them register.
class ControlFamily {
public:
    ControlFamily(const char* pattern, int first, int last, int first2 = 0, int last2 = 0)
        : m_pattern(QString::fromLatin1(pattern))
        , m_first(first)
        , m_last(last)
        , m_first2(first2)
        , m_last2(last2)
    {
        ControlNamesInCode() << all();
    }

    int first() const { return m_first; }
    int last() const { return m_last; }
    bool has(int n) const { return n >= m_first && n <= m_last; }

    QString operator()(int n) const
    {
        Q_ASSERT(has(n));
        return m_pattern.arg(n);
    }
    QString operator()(int n, int m) const
    {
        Q_ASSERT(has(n) && m >= m_first2 && m <= m_last2);
        return m_pattern.arg(n).arg(m);
    }

    // The names numbered from..to (of the first number).
    QStringList range(int from, int to) const
    {
        QStringList names;
        for (int n = from; n <= to; ++n) {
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
    QString m_pattern;
    int m_first;
    int m_last;
    int m_first2;
    int m_last2;
};

} // namespace orbel::config
