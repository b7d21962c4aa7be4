/*
 * Describes the information panel's labels. Each entry pairs a widget object name with its
 * caption, and identityLabelTexts builds the texts in the same order, so index i of both arrays
 * means one label.
 */
#pragma once

#include "link/Identity.h"

#include <QString>

#include <array>

namespace orbel {

// The eight labels of the information panel, in panel order.
inline constexpr int kIdentityLabelCount = 8;

struct IdentityLabel {
    const char* objectName;
    const char* caption;
};

inline constexpr std::array<IdentityLabel, kIdentityLabelCount> kIdentityLabels{{
    {"labelTip", "Тип устройства"},
    {"labelIdent", "Идентификатор устройства"},
    {"labelAppar", "Версия аппаратной платформы"},
    {"labelTerm", "Версия ПО терминала"},
    {"labelGNSS", "Версия ПО модуля GNSS"},
    {"labelGSM", "Версия ПО модуля GSM"},
    {"labelIMEI", "Номер IMEI"},
    {"labelTC", "Значение пробега ТС"},
}};

// These indices must follow the order of kIdentityLabels and identityLabelTexts; for example,
// index 6 is the IMEI entry in both.
inline constexpr int kLabelType = 0;
inline constexpr int kLabelHardware = 2;
inline constexpr int kLabelSoftware = 3;
inline constexpr int kLabelGnss = 4;
inline constexpr int kLabelImei = 6;

// Label texts in panel order.
inline std::array<QString, kIdentityLabelCount> identityLabelTexts(const Identity& id)
{
    // id and mileage become decimal text; the other fields are used as they are.
    return {id.type, QString::number(id.id), id.hardware, id.software,
            id.gnss, id.gsm, id.imei, QString::number(id.mileage)};
}

} // namespace orbel
