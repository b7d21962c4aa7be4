/*
 * Checks the texts that the layout descriptors carry. None may look like UTF-8 misread as Latin-1,
 * numbered captions keep their words, and the caption, unit, group and list items of selected
 * controls must match what the user reads. Strings are compared character for character, so
 * leading and trailing spaces, double spaces and the exact letters all form part of the
 * expectation.
 */
#include "config/model/Section.h"
#include "config/model/SettingsModel.h"

#include <gtest/gtest.h>

using namespace orbel::config;

namespace {

// Cyrillic UTF-8 read as Latin-1 starts with these two letters.
bool LooksMisdecoded(const QString& text)
{
    // Testing for these two characters catches a misdecoded text without listing every Cyrillic
    // letter; a genuine Ð or Ñ would be flagged too.
    return text.contains(QChar(0x00D0)) || text.contains(QChar(0x00D1));
}

} // namespace

TEST(SectionCaptions, EveryTextOfTheDescriptorsIsReadable)
{
    // The test walks every descriptor in ConfigLayout and checks its caption, group, unit, hint
    // and each list item one string at a time, so a failure names the descriptor and the text.
    for (const Descriptor* d : ConfigLayout().descriptors) {
        for (const QString& text : QStringList{d->caption, d->group, d->unit, d->hint} + d->items)
            EXPECT_FALSE(LooksMisdecoded(text)) << d->name.toStdString() << ": " << text.toStdString();
    }
}

TEST(SectionCaptions, NumberedCaptionsKeepTheirWords)
{
    const SettingsModel model;
    // Expected captions keep their exact spacing, such as the trailing space after Датчик №2.
    const std::pair<const char*, const char*> cases[] = {
        {"UseWireSensorGroupBox2", "Датчик №2 "},
        {"ConnectedSensorCheckBox3", "Датчик 3"},
        {"UseDigOutCheckBox4", "Выход 4"},
    };
    for (const auto& [name, caption] : cases)
        EXPECT_EQ(model.control(QString::fromLatin1(name)).caption, QString::fromUtf8(caption)) << name;
}

TEST(SectionCaptions, TextsOfThePagesAsTheUserReadsThem)
{
    const SettingsModel model;
    struct Case {
        const char* name;
        const char* caption;
        const char* unit;
        const char* group;
    };
    // An empty expected unit or group means the descriptor has none. A group inside another
    // appears as the outer group's text, then " > ", then the inner one, as for the accident
    // thresholds and the alarm inputs.
    const Case cases[] = {
        {"SendMessageIGNOnEdit", "Включено зажигание", "секунд", " По времени "},
        {"SendMessageDistanceTravelEdit", "Пройдено", "метров", " По расcтоянию "},
        {"CourseEdit", "Изменение курса на ", "°", " По курсу "},
        {"ReportMessageEdit", "Период выдачи, часы", "", " Отчетное сообщение "},
        {"SATCheckBox", "видимые спутники", "", "доп. данные местоположения "},
        {"TypeTCComboBox", "Тип ТС ", "", ""},
        {"OdometrEdit", "Сохранять данные каждые", "секунд", " Одометр "},
        {"ValueSensorAngleSpinEdit", "Пороговое значение срабатывания датчика угла наклона ТС", "град", " Акселерометр "},
        {"IntervalPingSpinEdit", "Интервал передачи пинга", "секунд", ""},
        {"CodeCheckBalanceLabel", "Код для проверки баланса лицевого счета SIM-карты", "",
         " Включить проверку баланса SIM "},
        {"CodeCheckBalanceSIM1Edit", "SIM №1", "", " Включить проверку баланса SIM "},
        {"NumberRingsEdit", "Количество гудков до автоответа (0 - автоответ отключен)", "", " Голосовая связь "},
        {"TempoOutputComboBox", "Темп выдачи навигационных данных", "Гц", ""},
        {"SecondFilterComboBox", "Вторичный фильтр", "", ""},
        {"HcoordBlhEditText", "H", "м, над эллип.", " RTK "},
        {"TimeOffIGNSpinEdit", "Выключать GSM через ", "минут после выкл. зажигания", " Транспортный режим "},
        {"PorogDAOnIGN_XEdit", "Пороговое значение ускорения по оси Х", "",
         " Пороговые значения для определения факта ДТП  > зажигание включено"},
        {"TimeRegistrationAfteEndCallEdit", "Длительность регистрации в сети после завершения звонка со стороны PSAP",
         "", ""},
        {"TimeEndRegistrationGSMEdit", "Длительность регистрации в сети после завершения Экстренного Вызова", "часов",
         ""},
        {"MaxTimeMSDEdit", "Максимальная длительность передачи MSD", "", ""},
        {"DopuskGeoEdit3", "допуск", "м", ""},
        {"SpeedCANComboBox", "Скорость шины", "Кбод", ""},
        {"DigitalInCheckBox1", "Вход  DIN1", "", ""},
        {"DGVCheckBox", "      Количество ДИР на шине RS485", "", ""},
        {"CANlogCheckBox16", "Cостояние с/х-техники", "", " CAN-LOG "},
        {"UseWireSensorGroupBox1", "Датчик №1 ", "", ""},
        {"ControlSecurityDigInIGNCheckBox", "DIN_IGN", "", " Режим охраны  > Тревожные входы"},
        {"TimeValidBDEdit", "Время валидности БД, час", "", ""},
    };
    for (const Case& c : cases) {
        const Descriptor& d = model.descriptor(QString::fromLatin1(c.name));
        EXPECT_EQ(d.caption, QString::fromUtf8(c.caption)) << c.name;
        EXPECT_EQ(d.unit, QString::fromUtf8(c.unit)) << c.name;
        EXPECT_EQ(d.group, QString::fromUtf8(c.group)) << c.name;
    }
}

TEST(SectionCaptions, ListEntriesInTheirStoredOrder)
{
    const SettingsModel model;
    // Items are compared as whole lists, so order, spacing and the empty last entry of
    // MethodUseServicesComboBox are all checked.
    const std::pair<const char*, std::vector<const char*>> cases[] = {
        {"MethodUseServicesComboBox", {"- с подтверждением  ", "- простой метод", ""}},
        {"LanguageVoiceCommunicationComboBox", {" - русский"}},
        {"UseSatteliteComboBox", {"ГЛОНАСС", "ГЛОНАСС + GPS", "GPS"}},
        {"CANFilterComboBox", {"Отключен", "Пользовательский", "FMS", "CAN NAVIGATION", "CAN NAV READ"}},
        {"TypeSattelitModemComboBox", {" IDP690", " Iridium"}},
        {"SelectCameraComboBox", {"1", "2", "3", "4", "все"}},
        {"SelectDIgOutControlComboBox", {"откл.", "Выход 1", "Выход 2", "Выход 3", "Выход 4"}},
        {"UseAnalogInputComboBox5", {"- не определено -", "датчик напряжения", "датчик уровня топлива"}},
    };
    for (const auto& [name, entries] : cases) {
        // The expected list is built from UTF-8 literals one by one, so the vector of C strings
        // can be compared with a QStringList.
        QStringList expected;
        for (const char* e : entries)
            expected << QString::fromUtf8(e);
        EXPECT_EQ(model.descriptor(QString::fromLatin1(name)).items, expected) << name;
    }
}
