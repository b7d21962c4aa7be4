#pragma once

#include "config/model/ControlKey.h"

namespace orbel::config {

// The numbered controls rule code addresses, with the numbers the pages hold.
inline const ControlFamily kActiveStateDigInLabel{"ActiveStateDigInLabel%1", 1, 7};
inline const TextFamily kActiveStateDigOutLabel{"ActiveStateDigOutLabel%1", 1, 4};
inline const TextFamily kAdressSensorDecEdit{"AdressSensorDecEdit%1", 1, 5};
inline const TextFamily kAdressSensorHexEdit{"AdressSensorHexEdit%1", 1, 5};
inline const CheckFamily kAnalogInCheckBox{"AnalogInCheckBox%1", 1, 5};
inline const TextFamily kAveragingIntervalEdit{"AveragingIntervalEdit%1", 1, 5};
inline const TextFamily kCANComboBox{"CANComboBox%1", 0, 9};
inline const ControlFamily kCANFMSLabel{"CANFMSLabel%1", 0, 9};
inline const TextFamily kCANValueEdit{"CANValueEdit%1", 0, 9};
inline const ListFamily kCanPeriodComboBox{"CanPeriodComboBox%1", 0, 5};
inline const CheckFamily kConnectedSensorCheckBox{"ConnectedSensorCheckBox%1", 1, 5};
inline const CheckFamily kControlRestoreStateDigInCheckBox{"ControlRestoreStateDigInCheckBox%1", 1, 7};
inline const ControlFamily kDigPanel{"DigPanel%1", 1, 4};
inline const CheckFamily kDigitalInCheckBox{"DigitalInCheckBox%1", 1, 7};
inline const ControlFamily kGeoZonePanel{"GeoZonePanel%1", 1, 5};
inline const ControlFamily kIDSensorButton{"IDSensorButton%1", 1, 7};
inline const TextFamily kIDSensorEdit{"IDSensorEdit%1", 1, 3};
inline const ListFamily kInAssignComboBox{"InAssignComboBox%1", 1, 4};
inline const ControlFamily kLSBLabel{"LSBLabel%1", 0, 9};
inline const TextFamily kLimitValueSignalChangesEdit{"LimitValueSignalChangesEdit%1", 1, 5};
inline const TextFamily kLowerLimitSignalEdit{"LowerLimitSignalEdit%1", 1, 5};
inline const ControlFamily kMSBLabel{"MSBLabel%1", 0, 9};
inline const TextFamily kMaskDL{"MaskDL%1", 1, 5};
inline const TextFamily kMaskSH{"MaskSH%1", 1, 5};
inline const TextFamily kNameGeoEdit{"NameGeoEdit%1", 1, 5};
inline const TextFamily kDopuskGeoEdit{"DopuskGeoEdit%1", 1, 5};
inline const TextFamily kMaskSHText{"MaskSH%1_t", 1, 5};
inline const TextFamily kMaskDLText{"MaskDL%1_t", 1, 5};
inline const CheckFamily kNumberGeoZoneCheckBox{"NumberGeoZoneCheckBox%1", 1, 5};
inline const CheckFamily kOptionalDataCheckBox{"OptionalDataCheckBox%1", 1, 13};
inline const TextFamily kRadEdit{"RadEdit%1", 1, 5};
inline const ControlFamily kSecondLongitudeLabel{"SecondLongitudeLabel%1", 1, 5};
inline const ControlFamily kSecondPointLabel{"SecondPointLabel%1", 1, 5};
inline const CheckFamily kSendDataGeoZoneCheckBox{"SendDataGeoZoneCheckBox%1", 1, 4};
inline const ControlFamily kSensorPanel{"SensorPanel%1", 1, 3};
inline const TextFamily kTimeActiveSignalDigInEdit{"TimeActiveSignalDigInEdit%1", 1, 7};
inline const TextFamily kTypeGeoZoneLabel{"TypeGeoZoneLabel%1", 1, 5};
inline const TextFamily kTypeInLabel{"TypeInLabel%1", 1, 4};
inline const TextFamily kUpperLimitSignalEdit{"UpperLimitSignalEdit%1", 1, 5};
inline const ListFamily kUseAnalogInputComboBox{"UseAnalogInputComboBox%1", 1, 5};
inline const ListFamily kUseDigInComboBox{"UseDigInComboBox%1", 1, 7};
inline const CheckFamily kUseUINCheckBox{"UseUINCheckBox%1", 1, 4};
inline const CheckFamily kUseDigOutCheckBox{"UseDigOutCheckBox%1", 1, 4};
inline const ListFamily kUseSensorRS485ComboBox{"UseSensorRS485ComboBox%1", 1, 5};
inline const CheckFamily kUseWireSensorGroupBox{"UseWireSensorGroupBox%1", 1, 3};
inline const TextFamily kIButtonIDCodeEdit{"iButtonIDCodeEdit%1", 1, 4};
inline const ControlFamily kERAPanel{"ERAPanel%1", 1, 8};
inline const TextFamily kValueSpeedDownEdit{"ValueSpeedDownEdit%1", 1, 5};
inline const TextFamily kValueSpeedUpEdit{"ValueSpeedUpEdit%1", 1, 5};
inline const CheckFamily kControlSecurityDigInCheckBox{"ControlSecurityDigIn%1CheckBox", 1, 7};
inline const CheckFamily kCANMessCheckBox{"CANMessCheckBox%1", 1, 9};
inline const CheckFamily kCANlogCheckBox{"CANlogCheckBox%1", 1, 25};
// The networks of the white and black lists: an MCC edit and its MNC edit each.
inline const TextFamily kMCCEdit{"MCCEdit%1", 1, 20};
inline const TextFamily kMNCEdit{"MNCEdit%1", 1, 20};
inline const TextFamily kMCCBLEdit{"MCCBLEdit%1", 1, 20};
inline const TextFamily kMNCBLEdit{"MNCBLEdit%1", 1, 20};
inline const ControlFamily kCanByteLabel{"BitCAN%1Label%2", 0, 9, 0, 7}; // row, byte

} // namespace orbel::config
