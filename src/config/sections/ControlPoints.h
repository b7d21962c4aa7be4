#pragma once

#include <QString>

namespace orbel {
class Prompts;
}

namespace orbel::config {

class SettingsModel;

// The editing operations of the control point page. They work on the point
// table of the form state and keep the list, the count and the editor group
// in step with it.
void AddControlPoint(SettingsModel& model, Prompts& prompts);   // "Добавить"
void DeleteControlPoint(SettingsModel& model);                 // "Удалить"
void SelectControlPoint(SettingsModel& model, int listRow);     // click on the list
void ControlPointNumberChanged(SettingsModel& model);          // retitles the editor group

// "КТ №05 / comment"
QString ControlPointLine(const QString& number, const QString& comment);

// Rebuilds the list, the count and the editor group from the table.
void ShowControlPoints(SettingsModel& model);

inline const QString kPointsFull =
    QStringLiteral("Максимальное количество точек! Удалите одну из существующих!");
inline const QString kPointNumberMissing = QStringLiteral("Задайте номер контрольной точки!");
inline const QString kPointExists = QStringLiteral("Такая контрольная точка уже существует!");

} // namespace orbel::config
