#pragma once

#include "options/COptionFileReader.h"
#include "options/RangeText.h"
#include "options/ReadAsLimit.h"
#include "options/SReadWarning.h"
#include "options/SSettingKey.h"
#include "platform/CIniFile.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// How a key is written and read in a configuration file.
enum class EOptionForm {
    Switch,        // "1" or "0"; a number that does not read as its integer reads as the default
    NumberSwitch,  // "1" or "0"; read as a number, on unless it is 0
    Integer,       // a whole number written as an integer
    Count,         // a whole number written as a float, read truncated
    Number,        // a float
};

// The unit of a number in the file: file = toFile(record), record =
// fromFile(file). Records hold eV, nm and radians; files keV, degrees, cm...
struct SOptionUnit {
    double (*toFile)(double);
    double (*fromFile)(double);
};

inline double SameUnit(double value) { return value; }

// The range of a model or type code: what its signed 8-bit field can hold.
// A code outside it cannot be kept without silently becoming another one.
inline constexpr double kCodeMin = -128;
inline constexpr double kCodeMax = 127;
inline constexpr SOptionUnit kSameUnit{SameUnit, SameUnit};

// What a key is to the run (its rule says where a switch changes it).
enum class EOptionRole {
    Read,     // the run reads the stored value
    Derived,  // follows from other keys by a named rule: the run, the dialogs and
              // the checks derive it with one function and the run never reads
              // what is stored; a stored value that differs is told at the start
              // of a run where a user may have meant it (the consistency checks)
    Kept,     // kept for the dialogs and the files: the run does not read it
};

// One key of a section bound to one member of the record (or the value of a
// named member), in the record's units: its role and rule; its default; the range the handle
// documents (its minimum and maximum copies, the limits a clamping setter
// keeps to); and the range a file may hold, which the readers, the dialogs'
// Ok and the start of a run accept. The file range is the documented one
// unless the row widens or narrows it with File().
template <typename Record>
struct SOptionField {
    const char* key;
    EOptionForm form;
    double (*get)(const Record&);
    void (*set)(Record&, double);
    double defaultValue;
    double minimum;
    double maximum;
    SOptionUnit unit = kSameUnit;
    double fileMinimum = minimum;
    double fileMaximum = maximum;
    EOptionRole role = EOptionRole::Read;
    // Derived: the rule and the keys it takes. Read or Kept: what else
    // derives, counts or shows the value, when anything does.
    const char* rule = nullptr;
    // What a message asks for in place of a value below the file range,
    // where the key has words of its own for it ("a density above 0");
    // null: a value of the lowest bound or more.
    const char* giveBelow = nullptr;

    // The same field with a role and its rule.
    SOptionField As(EOptionRole newRole, const char* newRule) const
    {
        SOptionField field = *this;
        field.role = newRole;
        field.rule = newRule;
        return field;
    }

    // The same field with the words a message asks for below its range.
    SOptionField GiveBelow(const char* words) const
    {
        SOptionField field = *this;
        field.giveBelow = words;
        return field;
    }

    // The same field with the range a file may hold.
    SOptionField File(double lowest, double highest) const
    {
        SOptionField field = *this;
        field.fileMinimum = lowest;
        field.fileMaximum = highest;
        return field;
    }
};

// A row with its role and the rule that derives or uses it, as the tables
// write it: Derived(OptionField<...>(...), "rule").
template <typename Field>
Field Read(const Field& field, const char* rule)
{
    return field.As(EOptionRole::Read, rule);
}
template <typename Field>
Field Derived(const Field& field, const char* rule)
{
    return field.As(EOptionRole::Derived, rule);
}
template <typename Field>
Field Kept(const Field& field, const char* rule)
{
    return field.As(EOptionRole::Kept, rule);
}

namespace OptionFieldAccess {

// value as the integer type T: the nearest value T holds (0 for a NaN), so
// that a value beyond the type's range is never converted undefined.
template <typename T>
T SaturatedInteger(double value)
{
    if (!(value == value))
        return T{0};
    if (value <= static_cast<double>(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    if (value >= static_cast<double>(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return static_cast<T>(value);
}

template <typename T>
struct MemberOf;
template <typename R, typename T>
struct MemberOf<T R::*> {
    using Record = R;
    using Type = T;
};

// Access to record.*Member, or to (record.*Member).*Inner for a member that
// carries its value with a name.
template <auto Member, auto Inner = nullptr>
struct Access {
    using Record = typename MemberOf<decltype(Member)>::Record;
    static auto& Ref(Record& record)
    {
        if constexpr (std::is_same_v<decltype(Inner), std::nullptr_t>)
            return record.*Member;
        else
            return (record.*Member).*Inner;
    }
    static double Get(const Record& record) { return static_cast<double>(Ref(const_cast<Record&>(record))); }
    static void Set(Record& record, double value)
    {
        using T = std::remove_reference_t<decltype(Ref(record))>;
        if constexpr (std::is_same_v<T, bool>)
            Ref(record) = value != 0.0;
        else if constexpr (std::is_integral_v<T>)
            Ref(record) = SaturatedInteger<T>(value);
        else
            Ref(record) = static_cast<T>(value);
    }
};

}  // namespace OptionFieldAccess

// The field of record member Member (or of its value Inner).
template <auto Member, auto Inner = nullptr>
auto OptionField(const char* key, EOptionForm form, double defaultValue, double minimum, double maximum,
                 SOptionUnit unit = kSameUnit)
{
    using A = OptionFieldAccess::Access<Member, Inner>;
    return SOptionField<typename A::Record>{key, form, &A::Get, &A::Set, defaultValue, minimum, maximum, unit};
}

// The keys of one section in file order: they drive reading, writing,
// resetting and the limits of a record, so each key is described once.
template <typename Record>
class COptionTable
{
public:
    using Field = SOptionField<Record>;

    COptionTable(std::string section, std::initializer_list<Field> fields)
        : m_section(std::move(section)), m_fields(fields)
    {
    }

    const std::string& Section() const { return m_section; }
    const std::vector<Field>& Fields() const { return m_fields; }
    // The row of key; nullptr when the table has none.
    const Field* Find(std::string_view key) const
    {
        for (const Field& f : m_fields)
            if (key == f.key)
                return &f;
        return nullptr;
    }

    // The keys of the table that ini gives no value under section (absent
    // or empty: the reader keeps their defaults), each as keyOf names it
    // from its row's key, into absent; only the derived rows where
    // derivedOnly.
    template <typename KeyOf>
    void NoteKeysNotIn(const CIniFile& ini, const std::string& section, KeyOf keyOf, bool derivedOnly,
                       std::vector<SSettingKey>& absent) const
    {
        for (const Field& f : m_fields) {
            if (derivedOnly && f.role != EOptionRole::Derived)
                continue;
            std::string key = keyOf(f.key);
            const std::optional<std::string> text = ini.FindValue(section, key);
            if (!text || text->empty())
                absent.push_back({section, std::move(key)});
        }
    }
    // Every key of the table's own section that ini gives no value.
    void NoteKeysNotIn(const CIniFile& ini, std::vector<SSettingKey>& absent) const
    {
        NoteKeysNotIn(
            ini, m_section, [](const char* key) { return std::string(key); }, false, absent);
    }

    // Whether record's value of key is one the file gave under section (the
    // table's own by default): not the default that the reader filled in
    // for a key the file did not hold (FilledByReader).
    bool Held(const std::vector<SSettingKey>& notInFile, std::string_view key, const Record& record) const
    {
        return Held(notInFile, m_section, key, record);
    }
    bool Held(const std::vector<SSettingKey>& notInFile, const std::string& section, std::string_view key,
              const Record& record) const
    {
        const Field* f = Find(key);
        return !FilledByReader(notInFile, section, std::string(key), f->get(record), f->defaultValue);
    }

    // The derived rows of record that stand as the reader filled them in
    // (Held is false), each under keyOf of its row's key in section, set to
    // the value of run, where that is a finite number: what the program
    // writes in place of a default that the file it read did not give.
    template <typename KeyOf>
    void TakeDerivedFilledIn(const std::vector<SSettingKey>& notInFile, const std::string& section, KeyOf keyOf,
                             const Record& run, Record& record) const
    {
        for (const Field& f : m_fields) {
            const double derived = f.get(run);
            if (f.role == EOptionRole::Derived && std::isfinite(derived)
                && FilledByReader(notInFile, section, keyOf(f.key), f.get(record), f.defaultValue))
                f.set(record, derived);
        }
    }
    // The same for the table's own section.
    void TakeDerivedFilledIn(const std::vector<SSettingKey>& notInFile, const Record& run, Record& record) const
    {
        TakeDerivedFilledIn(
            notInFile, m_section, [](const char* key) { return std::string(key); }, run, record);
    }

    // Defaults and limits into three records.
    void FillDefaults(Record& values) const
    {
        for (const Field& f : m_fields)
            f.set(values, f.defaultValue);
    }
    void FillLimits(Record& minimum, Record& maximum) const
    {
        for (const Field& f : m_fields) {
            f.set(minimum, f.minimum);
            f.set(maximum, f.maximum);
        }
    }

    // Every key checked where read (COptionFileReader): absent or empty
    // keeps the default, unreadable or outside the limits raises
    // COptionFileError naming file, section and key. The numbers that may
    // mean another number than they read as go to readOtherwise, when given.
    void Read(const CIniFile& ini, Record& record, std::vector<SReadWarning>* readOtherwise = nullptr) const
    {
        const COptionFileReader r(ini, m_section, readOtherwise);
        for (const Field& f : m_fields)
            ReadField(r, f, f.key, record);
    }

    // The switches of the table whose text in the file does not read as
    // written (COptionFileReader::SwitchText: 0.5, 2.0, 2147483648), each as
    // "[section] key = text ...", saying what it is, what it reads as and
    // that the run runs as with that value, with the section and key.
    std::vector<SReadWarning> SwitchesReadOtherwise(const CIniFile& ini) const
    {
        using T = COptionFileReader::ESwitchText;
        const COptionFileReader r(ini, m_section);
        std::vector<SReadWarning> found;
        for (const Field& f : m_fields) {
            const bool number = f.form == EOptionForm::NumberSwitch;
            const T kind = r.SwitchText(f.key);
            if ((f.form != EOptionForm::Switch && !number) || kind == T::AsWritten)
                continue;
            const bool on = number || f.defaultValue != 0.0;
            const std::string value = on ? "1" : "0";
            found.push_back({m_section, f.key,
                             "[" + m_section + "] " + f.key + " = " + *ini.FindValue(m_section, f.key)
                                 + (number ? " is neither 0 nor 1: it reads as 1 (on), as every number but 0 does"
                                           : " " + COptionFileReader::DescribeSwitchText(kind)
                                                 + ": it reads as its default, " + value + (on ? " (on)" : " (off)"))
                                 + ", and the run runs as with " + f.key + " = " + value});
        }
        return found;
    }

    // One field under key (a row's key, or the key of a numbered entry) of
    // the reader's section, checked as Read checks it.
    static void ReadField(const COptionFileReader& r, const Field& f, std::string_view key, Record& record)
    {
        switch (f.form) {
        case EOptionForm::Switch: f.set(record, r.Bool(key, f.defaultValue != 0.0) ? 1.0 : 0.0); break;
        case EOptionForm::NumberSwitch: f.set(record, r.NumberSwitch(key, f.defaultValue != 0.0) ? 1.0 : 0.0); break;
        case EOptionForm::Integer:
            f.set(record,
                  r.Integer(key, static_cast<std::int32_t>(f.defaultValue), static_cast<std::int32_t>(f.fileMinimum),
                            static_cast<std::int32_t>(f.fileMaximum)));
            break;
        case EOptionForm::Count:
            f.set(record,
                  r.Count(key, static_cast<std::int32_t>(f.defaultValue), static_cast<std::int32_t>(f.fileMinimum),
                          static_cast<std::int32_t>(f.fileMaximum)));
            break;
        case EOptionForm::Number: ReadNumber(r, f, key, record); break;
        }
    }

    // The values of a record read from a file written with the given
    // significant digits: a value that the writing carried past a limit of
    // its file range is read as that limit.
    void ReadAsLimits(Record& record, int digits) const
    {
        for (const Field& f : m_fields)
            ReadFieldAsLimit(f, record, digits);
    }
    static void ReadFieldAsLimit(const Field& f, Record& record, int digits)
    {
        if (f.form == EOptionForm::Number)
            f.set(record, ReadAsLimit(f.get(record), f.fileMinimum, f.fileMaximum, digits));
    }

    void Write(CIniFile& ini, const Record& record) const
    {
        for (const Field& f : m_fields)
            WriteField(ini, m_section, f.key, f, record);
    }

    // One field under key of section, in the form of its row.
    static void WriteField(CIniFile& ini, std::string_view section, std::string_view key, const Field& f,
                           const Record& record)
    {
        const double value = f.get(record);
        switch (f.form) {
        case EOptionForm::Switch:
        case EOptionForm::NumberSwitch: ini.WriteBool(section, key, value != 0.0); break;
        case EOptionForm::Integer: ini.WriteInteger(section, key, static_cast<int>(value)); break;
        case EOptionForm::Count: ini.WriteFloat(section, key, value); break;
        case EOptionForm::Number:
            ini.WriteFloatReadingBack(section, key, f.unit.toFile(value),
                                      [&f, value](double parsed) { return NumberRead(f, parsed) == value; });
            break;
        }
    }

    // The record's value of a number parsed from the file, as Read takes it.
    static double NumberRead(const Field& f, double parsed)
    {
        const double lowest = f.unit.toFile(f.fileMinimum);
        const double highest = f.unit.toFile(f.fileMaximum);
        return parsed == lowest ? f.fileMinimum : parsed == highest ? f.fileMaximum : f.unit.fromFile(parsed);
    }

    // The first field whose value in the record is not a finite number
    // within the range a file may hold; nullptr when every value is. The
    // comparison is made in the file's unit, where the limits are written.
    const Field* FirstOutOfFileLimits(const Record& record) const
    {
        for (const Field& f : m_fields)
            if (IsOutsideFileLimits(f, record))
                return &f;
        return nullptr;
    }
    static bool IsOutsideFileLimits(const Field& f, const Record& record)
    {
        const double value = f.unit.toFile(f.get(record));
        return !(std::isfinite(value) && value >= f.unit.toFile(f.fileMinimum)
                 && value <= f.unit.toFile(f.fileMaximum));
    }

    // "Key = value is not within lowest to highest", in the configuration
    // file's unit, or in the record's (that of the simulation file); past a
    // bound where the other is none, what to give (OutsideRange).
    static std::string DescribeOutside(const Field& f, const Record& record, bool fileUnit = true)
    {
        return DescribeOutside(f.key, f, record, fileUnit);
    }
    // The same under key (the key of a numbered entry).
    static std::string DescribeOutside(std::string_view key, const Field& f, const Record& record,
                                       bool fileUnit = true)
    {
        const auto unit = [&](double value) { return fileUnit ? f.unit.toFile(value) : value; };
        const double value = unit(f.get(record));
        return std::string(key) + " = " + CIniFile::FormatFloat(value) + " "
               + OutsideRange(value, unit(f.fileMinimum), unit(f.fileMaximum), "is not within", f.giveBelow);
    }

private:
    // The limits in the file's unit; a value read as a limit is stored as
    // the record's limit itself, and the value must stay a finite number
    // once converted to the record's unit.
    static void ReadNumber(const COptionFileReader& r, const Field& f, std::string_view key, Record& record)
    {
        const double lowest = f.unit.toFile(f.fileMinimum);
        const double highest = f.unit.toFile(f.fileMaximum);
        const double value = r.Float(key, f.unit.toFile(f.defaultValue), lowest, highest, f.giveBelow);
        f.set(record, NumberRead(f, value));
        r.CheckLimits(key, f.get(record), -std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
    }

    std::string m_section;
    std::vector<Field> m_fields;
};
