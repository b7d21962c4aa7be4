/*
 * Tests how settings are found and named. PageSearch is checked for matching over captions, page
 * paths and names. The corner search field is checked for opening a page and focusing the found
 * control, or the switch that disables it, with a note beside the field and a timed frame. The
 * tests also cover the accessible, search and history names that the pages give controls, along
 * with page order, hidden pages, password echo, the limits picture and the one-time reveal of the
 * calibration controls. Most tests run on the ConfigPagesTest fixture, while PageSearchFind builds
 * its own PageSearch with four entries.
 */
#include "config_pages_fixture.h"

#include "config/model/ModelViews.h"
#include "config/io/SettingsJson.h"
#include "config/ui/PageSearch.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QTabBar>
#include <QTimer>
#include <QTest>

namespace orbel::config::ui::test {
namespace {

// The expected first hit for a typed text; an empty first means find must return nothing.
struct SearchCase {
    const char* text;
    const char* first; // control expected first, or "" for no match
};

class PageSearchFind : public ::testing::TestWithParam<SearchCase> {
protected:
    // A standalone PageSearch with no pages behind it, so its matching is tested on known entries
    // only.
    PageSearch search;
    void SetUp() override
    {
        // Each entry is a name, a caption and a page path. Two entries share a page and two share
        // the SIM 1 prefix, so each case shows whether a caption, a path or a name matched.
        search.add({"CourseEdit", "Изменение курса на", "Общие > Выдача данных"});
        search.add({"SendMessageIGNOnEdit", "По времени: Включено зажигание", "Общие > Выдача данных"});
        search.add({"TochkaDostupaAPN_SIM1Edit", "SIM 1: Точка доступа (APN)", "GSM > Параметры GPRS"});
        search.add({"ParrolAPN_SIM1Edit", "SIM 1: Пароль", "GSM > Параметры GPRS"});
    }
};

TEST_P(PageSearchFind, FindsByCaptionPageOrName)
{
    const auto found = search.find(QString::fromUtf8(GetParam().text));
    const QString first = QString::fromUtf8(GetParam().first);
    // An empty expected name means no hit at all, both for empty input and for text that matches
    // nothing.
    if (first.isEmpty()) {
        EXPECT_TRUE(found.empty());
        return;
    }
    ASSERT_FALSE(found.empty());
    // Only the first hit is compared, so the cases fix the ranking without pinning the whole list.
    EXPECT_EQ(found.front().name, first);
}

// Padded upper-case text still finds the ignition entry, so find ignores case and surrounding
// spaces. apn_sim1 can only match a name, gprs reaches two entries through their page path with
// the APN entry first, and the SIM 1 prefix followed by a letter must pick the password entry.
INSTANTIATE_TEST_SUITE_P(Texts, PageSearchFind,
                         ::testing::Values(SearchCase{"курс", "CourseEdit"},
                                           SearchCase{"  ЗАЖИГАНИЕ ", "SendMessageIGNOnEdit"},
                                           SearchCase{"apn_sim1", "TochkaDostupaAPN_SIM1Edit"},
                                           SearchCase{"sim 1: п", "ParrolAPN_SIM1Edit"},
                                           SearchCase{"gprs", "TochkaDostupaAPN_SIM1Edit"},
                                           SearchCase{"Пароль", "ParrolAPN_SIM1Edit"},
                                           SearchCase{"", ""},
                                           SearchCase{"нет такого", ""}));

TEST_F(ConfigPagesTest, SearchFieldOpensThePageAndFocusesTheSetting)
{
    QLineEdit* field = pages.searchField();
    ASSERT_NE(field, nullptr);
    // The field must lie inside the tab area's top right corner widget, beside the top-level tabs.
    EXPECT_TRUE(area.cornerWidget(Qt::TopRightCorner)->isAncestorOf(field));
    field->setText("Скорость перехода");
    // Return triggers the search, and because this caption belongs to a hidden control, the
    // top-level tab must not switch to GNSS.
    QTest::keyClick(field, Qt::Key_Return);
    // Hidden until revealed: the search finds it but cannot show it.
    EXPECT_NE(area.currentWidget(), pages.pageControl("GNSS"));

    field->setText("Точка доступа (APN)");
    QTest::keyClick(field, Qt::Key_Return);
    // A hit must open both levels: the GSM inner tab widget shows the GPRS page, the outer area
    // shows GSM, and focus lands on the edit.
    EXPECT_EQ(pages.pageControl("GSM")->currentWidget(), pages.page("GSM > Параметры GPRS"));
    EXPECT_EQ(area.currentWidget(), pages.pageControl("GSM"));
    EXPECT_EQ(area.window()->focusWidget(), pages.widget("TochkaDostupaAPN_SIM1Edit"));
}

TEST_F(ConfigPagesTest, ShowControlRefusesControlsOnHiddenPages)
{
    // After the 2612 view with version 2.1, CutoffAngleSpinEdit must either be refused or resolve
    // to a path outside RTK. Analog input 1 must be refused, while the UIN check box still opens.
    ApplyModelView(model(), TerminalModel::M2612, "2.1");
    EXPECT_FALSE(pages.showControl("CutoffAngleSpinEdit") && pages.pathOf("CutoffAngleSpinEdit").contains("RTK"));
    EXPECT_FALSE(pages.showControl("AnalogInCheckBox1"));
    EXPECT_TRUE(pages.showControl("UseUINCheckBox1"));
}

TEST_F(ConfigPagesTest, ShowFirstPagesOpensTheFirstPageOfEveryPageControl)
{
    // Opens some other page first so that showFirstPages has something to reset.
    ASSERT_TRUE(pages.showControl("numberTC"));
    pages.showFirstPages();
    EXPECT_EQ(area.currentIndex(), 0);
    EXPECT_EQ(area.tabText(0), "Общие");
    // Every inner tab widget must go back to index 0, including GNSS, whose first tab text is not
    // checked.
    for (const char* parent : {"Общие", "GSM", "GNSS", "ЭРА ГЛОНАСС", "Геозоны и КТ", "Периферия"})
        EXPECT_EQ(pages.pageControl(parent)->currentIndex(), 0) << parent;
    EXPECT_EQ(pages.pageControl("Общие")->tabText(0), "Выдача данных");
    EXPECT_EQ(pages.pageControl("GSM")->tabText(0), "Параметры GPRS");
    EXPECT_EQ(pages.pageControl("ЭРА ГЛОНАСС")->tabText(0), "Настройки вызова");
    EXPECT_EQ(pages.pageControl("Геозоны и КТ")->tabText(0), "Геозоны");
    EXPECT_EQ(pages.pageControl("Периферия")->tabText(0), "Аналоговые входы");
}

TEST_F(ConfigPagesTest, EveryPageOpensInTabOrder)
{
    // pagePaths lists outer > inner paths in tab order: the first entry is the first inner page of
    // the first tab, and GSM pages come before the peripheral ones.
    const QStringList paths = pages.pagePaths();
    ASSERT_FALSE(paths.isEmpty());
    EXPECT_EQ(paths.front(), "Общие > Выдача данных");
    EXPECT_LT(paths.indexOf("GSM > Параметры GPRS"), paths.indexOf("Периферия > RS-232"));
    for (const QString& path : paths) {
        const bool shown = pages.showPage(path);
        // Under the fixture's default view only these two paths are refused, and every other page
        // must open and be visible.
        EXPECT_EQ(shown, path != "Периферия > Универсальн. входы" && path != "Периферия > Спутниковый модем")
            << path.toStdString();
        if (shown) {
            EXPECT_TRUE(pages.page(path)->isVisible()) << path.toStdString();
        }
    }
}

TEST_F(ConfigPagesTest, AccessibleNamesCarryTheGroupWhereCaptionsRepeat)
{
    // The SIM prefix tells apart the two APN edits whose captions are the same; the course caption
    // gets no prefix, and the geozone name is prefixed with its number mark.
    EXPECT_EQ(pages.widget("TochkaDostupaAPN_SIM1Edit")->accessibleName(), "SIM 1: Точка доступа (APN)");
    EXPECT_EQ(pages.widget("TochkaDostupaAPN_SIM2Edit")->accessibleName(), "SIM 2: Точка доступа (APN)");
    EXPECT_EQ(pages.widget("CourseEdit")->accessibleName(), "Изменение курса на");
    EXPECT_EQ(pages.widget("NameGeoEdit1")->accessibleName(), "№1: Название");
}

// A control without a caption of its own is named by what stands around it:
// the captioned control stored in the same bytes, its table row, its panel,
// its hint, its page.
TEST_F(ConfigPagesTest, UncaptionedControlsTakeTheCaptionsAroundThem)
{
    // Zero-based name suffixes become one-based numbers: BitCAN0Label3 reads row 1, byte 4, and
    // CANComboBox9 reads row 10. Other cases take the caption from a panel, a hint or the page
    // name.
    const std::pair<const char*, const char*> cases[] = {
        {"ActiveStateUIGNLabel", "Вход IGN: Активный уровень"},
        {"ControlRestoreStateUINCheckBox2", "Вход 2: Контроль восстановления"},
        {"BitCAN0Label3", "Строка 1: байт 4"},
        {"CANComboBox9", "Строка 10: CAN ID"},
        {"DGVEdit", "Количество ДИР на шине RS485"},
        {"CalibrationComboBox", "Калибровка ГЛОНАСС (ICB)"},
        {"DnAddressEdit", "адрес"},
        {"TimeAvaregingEditText", "Время усреднения координат, минут"},
        {"ERAButton", "Настройки вызова"},
    };
    for (const auto& [name, caption] : cases)
        EXPECT_EQ(pages.widget(name)->accessibleName(), QString::fromUtf8(caption)) << name;
    // settingName joins the caption and the page path with an em dash, while canTable gets a bare
    // name with no path.
    EXPECT_EQ(pages.settingName("CourseEdit"), "Изменение курса на — Общие > Выдача данных");
    EXPECT_EQ(pages.settingName("canTable"), "CAN");
}

// What screen readers say, the search lists and the history shows is what
// the user reads on the page: never a control's internal name, nor a bare
// number before a caption.
TEST_F(ConfigPagesTest, NamesAreCaptionsNotControlNames)
{
    // Flags texts that look like identifiers: Latin letters, digits and underscores ending in a
    // widget-kind word and optional digits.
    const QRegularExpression internal(QStringLiteral("^[A-Za-z0-9_]+(Edit|Label|Box|Panel|Combo|Check)\\d*$"));
    // Flags captions that begin with a bare number and a colon, such as a row number without its
    // word.
    const QRegularExpression bareNumber(QStringLiteral("^\\d+: "));
    QSet<QString> controlNames;
    for (int i = 0; i < model().size(); ++i)
        controlNames.insert(model().control(i).name);
    const auto expectCaption = [&](const QString& text, const QString& name, const char* where) {
        // Only the part before the first em dash is checked, so the page path appended to a
        // history name is ignored.
        const QString caption = text.section(QStringLiteral(" — "), 0, 0);
        EXPECT_FALSE(caption.trimmed().isEmpty()) << where << " of " << name.toStdString();
        EXPECT_FALSE(internal.match(caption).hasMatch() || controlNames.contains(caption)
                     || bareNumber.match(caption).hasMatch())
            << where << " of " << name.toStdString() << " reads " << text.toStdString();
    };
    // Every search entry, every widget's accessible name and every history name must pass the same
    // three checks.
    for (const SearchEntry& e : pages.search().entries())
        expectCaption(e.caption, e.name, "search entry");
    for (int i = 0; i < model().size(); ++i) {
        const QString& name = model().control(i).name;
        if (QWidget* w = pages.widget(name))
            expectCaption(w->accessibleName(), name, "accessible name");
        // A history name is checked for a terminal model only when IsJsonSetting reports the
        // setting as stored for that model.
        for (const TerminalModel terminal :
             {TerminalModel::None, TerminalModel::M2611, TerminalModel::M2612, TerminalModel::M2614})
            if (IsJsonSetting(model(), i, terminal))
                expectCaption(pages.settingName(name), name, "history name");
    }
    // The two tables have no single control, so their history names are checked by table name.
    for (const char* table : {"controlPoints", "canTable"})
        expectCaption(pages.settingName(table), table, "history name");
}

TEST_F(ConfigPagesTest, PasswordsShowOnlyWhileEdited)
{
    // Password fields must hide their text except while it is being edited, and the login must
    // stay in normal echo.
    for (const char* name : {"ParrolAPN_SIM1Edit", "RTKParolEdit", "PIN1CodeMaskEdit"})
        EXPECT_EQ(qobject_cast<QLineEdit*>(pages.widget(name))->echoMode(), QLineEdit::PasswordEchoOnEdit) << name;
    EXPECT_EQ(qobject_cast<QLineEdit*>(pages.widget("LoginAPN_SIM1Edit"))->echoMode(), QLineEdit::Normal);
}

TEST_F(ConfigPagesTest, LimitsPageShowsTheHousingPicture)
{
    // The picture is a named QLabel found anywhere under the tab area; it must carry a pixmap and
    // sit on the limits page.
    auto* picture = area.findChild<QLabel*>("Image1");
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->pixmap().isNull());
    EXPECT_TRUE(pages.page("Ограничения")->isAncestorOf(picture));
}

TEST_F(ConfigPagesTest, NinthClickRevealsTheCalibrationControlsOnce)
{
    // The calibration controls start hidden. Revealing them also gives the calibration list 4
    // items at index 3 and sets the second filter to index 2.
    ASSERT_TRUE(pages.widget("CalibrationEdit")->isHidden());
    pages.revealCalibrationControls();
    EXPECT_FALSE(pages.widget("CalibrationEdit")->isHidden());
    EXPECT_FALSE(pages.widget("SpeedTransitionEdit")->isHidden());
    EXPECT_EQ(model().control("CalibrationComboBox").items.size(), 4);
    EXPECT_EQ(model().index(ListCtl<"CalibrationComboBox">), 3);
    EXPECT_EQ(model().index(ListCtl<"SecondFilterComboBox">), 2);
    // A second reveal must neither add list items nor undo the filter index the user changed, so
    // the reveal acts only once.
    model().setIndex(ListCtl<"SecondFilterComboBox">, 0);
    pages.revealCalibrationControls();
    EXPECT_EQ(model().control("CalibrationComboBox").items.size(), 4);
    EXPECT_EQ(model().index(ListCtl<"SecondFilterComboBox">), 0);
}

TEST_F(ConfigPagesTest, HiddenControlsHideTheirCaptionAndSpinButtons)
{
    // The caption label is found by the descriptor's trimmed caption among the RTK page's labels,
    // and the last match wins.
    const QString caption = model().descriptor("SpeedTransitionEdit").caption.trimmed();
    QLabel* label = nullptr;
    for (auto* l : pages.page("GNSS > RTK")->findChildren<QLabel*>())
        if (l->text() == caption)
            label = l;
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isHidden());
    // The spin buttons are a separate widget named after the edit with a SpinButtons suffix, and
    // they must hide and show together with it.
    auto* spin = pages.page("GNSS > RTK")->findChild<QWidget*>("SpeedTransitionEditSpinButtons");
    ASSERT_NE(spin, nullptr);
    EXPECT_FALSE(spin->isVisibleTo(pages.page("GNSS > RTK")));
    pages.revealCalibrationControls();
    EXPECT_FALSE(label->isHidden());
    EXPECT_TRUE(spin->isVisibleTo(pages.page("GNSS > RTK")));
}

// Types text as keys (QTest::keyClicks takes ASCII only).
void Type(QLineEdit* field, const QString& text)
{
    // Each character is sent as one key event with Key_unknown and the character as its text,
    // which lets Cyrillic text reach the field.
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Typing offers the hits in a list kept inside the window, or says that
// nothing matches; clearing the field takes both away.
TEST_F(ConfigPagesTest, SearchSaysWhatItFinds)
{
    // A fixed size gives the window bounds that the popup must fit inside.
    area.resize(900, 600);
    QLineEdit* field = pages.searchField();
    QAbstractItemView* popup = pages.searchCompleter()->popup();
    struct Case {
        const char* typed;
        bool listed;
        const char* note;
    };
    // A text with no hit shows the note and no list, a text with hits shows the list and no note,
    // and empty text shows neither.
    const Case cases[] = {{"нет такого", false, "ничего не найдено"}, {"apn", true, ""}, {"", false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        field->clear();
        Type(field, QString::fromUtf8(c.typed));
        EXPECT_EQ(popup->isVisible(), c.listed);
        // An empty note string means the note must be hidden.
        EXPECT_EQ(pages.searchNote()->isVisible(), *c.note != 0);
        if (*c.note) {
            EXPECT_EQ(pages.searchNote()->text(), QString::fromUtf8(c.note));
        }
        if (c.listed) {
            EXPECT_TRUE(area.frameGeometry().contains(popup->window()->geometry()))
                << popup->window()->geometry().x() << "," << popup->window()->geometry().width();
            // The popup must list exactly as many rows as find returns for the typed text.
            EXPECT_EQ(std::size_t(popup->model()->rowCount()), pages.search().find(field->text()).size());
        }
    }
    // The note is shown again by an unmatched text, and clearing the field must then hide it.
    Type(field, QStringLiteral("нет такого"));
    field->clear();
    EXPECT_FALSE(pages.searchNote()->isVisible());
}

// A found setting that its group's check box switches off: the box is marked
// and named beside the field.
TEST_F(ConfigPagesTest, SearchShowsTheBoxThatDisablesASetting)
{
    auto* gate = widget<QGroupBox>("BalansGroupBox");
    // The balance box starts unchecked, which is what disables the balance value edit.
    ASSERT_FALSE(gate->isChecked());
    QLineEdit* field = pages.searchField();
    field->setText(QStringLiteral("Значение баланса"));
    QTest::keyClick(field, Qt::Key_Return);
    // gateOf must return the box that disables the found setting, and focus goes to that box
    // rather than the disabled edit.
    EXPECT_EQ(pages.gateOf("ValueBalanceSIMEdit"), gate);
    EXPECT_EQ(area.window()->focusWidget(), gate);
    EXPECT_TRUE(gate->isVisibleTo(&area));
    EXPECT_TRUE(gate->property("searchGate").toBool());
    EXPECT_TRUE(pages.searchNote()->isVisible());
    EXPECT_TRUE(pages.searchNote()->text().contains(gate->title().trimmed()));

    gate->setChecked(true);
    // Once the box is checked nothing disables the setting, so gateOf gives nullptr.
    EXPECT_EQ(pages.gateOf("ValueBalanceSIMEdit"), nullptr);
}

// The note under the field leaves the tabs their room; the frame around a
// found switch goes when its time is up (the timer fired here, not waited
// for), also when the same switch was found twice meanwhile.
TEST_F(ConfigPagesTest, SearchNoteKeepsTheTabsInViewAndTheFrameGoes)
{
    // This width lets the whole tab bar fit, and the note must not shrink the bar below its size
    // hint.
    area.resize(1080, 600);
    QTabBar* tabs = area.tabBar();
    ASSERT_GE(tabs->width(), tabs->sizeHint().width()) << "every tab in view before the search";
    auto* gate = widget<QGroupBox>("BalansGroupBox");
    QLineEdit* field = pages.searchField();
    // The same setting is found twice, so the single timeout below must still remove the frame
    // after a repeated find.
    for (int i = 0; i < 2; ++i) {
        field->setText(QStringLiteral("Значение баланса"));
        QTest::keyClick(field, Qt::Key_Return);
    }
    ASSERT_TRUE(pages.searchNote()->isVisible());
    EXPECT_GE(tabs->width(), tabs->sizeHint().width()) << "a tab pushed behind the scroll arrows";
    EXPECT_FALSE(pages.searchNote()->geometry().intersects(tabs->geometry()));
    EXPECT_TRUE(area.rect().contains(pages.searchNote()->geometry()));
    EXPECT_TRUE(gate->styleSheet().contains(QStringLiteral("#e07000")));

    // The 3000 ms timer is found by its object name.
    auto* timer = pages.findChild<QTimer*>(QStringLiteral("SearchGateTimer"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 3000);
    // Emits timeout at once instead of waiting three seconds, after which the property and the
    // frame colour must be gone.
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_FALSE(gate->property("searchGate").toBool());
    EXPECT_FALSE(gate->styleSheet().contains(QStringLiteral("#e07000")));
}

// The setting to find, the preconditions, the expected gate control and the expected note text.
struct GateCase {
    const char* setting;
    bool ntrip; // the NTRIP group checked first
    TerminalModel terminal; // the view applied first (None: the general view)
    const char* gate;                // nullptr: none to show, only a reason
    const char* note;
};

class ConfigPagesGate : public ConfigPagesTest, public ::testing::WithParamInterface<GateCase> {};

// A found setting switched off from elsewhere: by a control whose rules switch
// it or its page (the switch above the emergency call tabs, a radio button of
// another group), or by the terminal's view, which has no switch to show but is named.
TEST_P(ConfigPagesGate, SearchNamesWhatDisablesASetting)
{
    const GateCase& c = GetParam();
    if (c.ntrip)
        f.form.click(QStringLiteral("NTRIPGroupBox"));
    // For any terminal other than None, the view is applied to both the model and the pages before
    // the search.
    if (c.terminal != TerminalModel::None) {
        ApplyModelView(model(), c.terminal, {});
        pages.setModelView(c.terminal, {});
    }
    const QString setting = QString::fromLatin1(c.setting);
    // The setting must start out of reach, either disabled or not visible within the area.
    ASSERT_FALSE(pages.widget(setting)->isEnabled() && pages.widget(setting)->isVisibleTo(&area));
    const int pageBefore = area.currentIndex();
    // showControl succeeds even for a setting blocked by the view, but the current top-level tab
    // must then stay unchanged.
    ASSERT_TRUE(pages.showControl(setting));
    if (c.terminal != TerminalModel::None) {
        EXPECT_EQ(area.currentIndex(), pageBefore) << "no page the view keeps away is shown";
    }
    // With no gate only the note explains the block; with a gate, focus and the searchGate
    // property must go to it.
    QWidget* expected = c.gate ? pages.widget(QString::fromLatin1(c.gate)) : nullptr;
    EXPECT_EQ(pages.gateOf(setting), expected);
    if (expected) {
        EXPECT_EQ(area.window()->focusWidget(), expected);
        EXPECT_TRUE(expected->property("searchGate").toBool());
    }
    EXPECT_TRUE(pages.searchNote()->isVisible());
    EXPECT_EQ(pages.searchNote()->text(), QString::fromUtf8(c.note));
}

// The cases are the emergency-call switch button, three controls blocked by the 2611 view, and a
// radio button of another group that disables the NTRIP protocol combo.
INSTANTIATE_TEST_SUITE_P(
    Gates, ConfigPagesGate,
    ::testing::Values(
        GateCase{"BenzinCheckBox", false, TerminalModel::None, "ERAButton", "нажмите «Разрешить услугу ЭРА»"},
        // Not the unchecked box of the row above it in its table.
        GateCase{"AnalogInCheckBox3", false, TerminalModel::M2611, nullptr, "недоступно для терминала 2611"},
        GateCase{"LowerLimitSignalEdit4", false, TerminalModel::M2611, nullptr, "недоступно для терминала 2611"},
        // A 2612 universal input's type on a 2611: named, not another page shown.
        GateCase{"TypeInLabel1", false, TerminalModel::M2611, nullptr, "недоступно для терминала 2611"},
        GateCase{"ProtocolNtripComboBox", true, TerminalModel::None, "BaseRadioButton", "выберите «Base»"}));

} // namespace
} // namespace orbel::config::ui::test
