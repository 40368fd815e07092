#include "controls/ControlsEntryPoints.h"

#include "ui/controlbase/ControlEvents.h"
#include "ui/controlbase/PaneAccessors.h"
#include "controls/checkbox/CheckBox.h"
#include "controls/plugins/PluginControlAccess.h"
#include "controls/radiobutton/RadioButton.h"

constexpr Routine kRows[] = {
    // Compiled event code and new objects.
    QN_ROUTINE(RuntimeExchangeSelfAndMe),
    QN_ROUTINE(RuntimeExchangeSelfAndMeClass),
    QN_ROUTINE(RuntimeExchangeSelfAndMeObj),
    QN_ROUTINE(RuntimeMassPropertySetter),

    // Controls as plug-ins reach them.
    QN_ROUTINE(PluginGetControlBounds),
    QN_ROUTINE(GetControlBounds),
    QN_ROUTINE(GetControlVisible),
    QN_ROUTINE(SetControlVisible),
    QN_ROUTINE(GetTabPanelVisible),
    QN_ROUTINE(QUILGetControlEnabled),
    QN_ROUTINE(QUILGetControlFocus),
    QN_ROUTINE(QUILSetControlFocus),
    QN_ROUTINE(QUILGetControlGraphics),
    QN_ROUTINE(QUILInvalidateControl),
    QN_ROUTINE(QUILInvalidateControlRect),
    QN_ROUTINE(QUILGetControlHandle),
    QN_ROUTINE(QUILGetControlName),
    QN_ROUTINE(QUILGetControlParent),
    QN_ROUTINE(getControlWindow),
    QN_ROUTINE(QUILSetAccelerator),

    // The accessors that control classes name in their rows.
    QN_ROUTINE(RuntimePaneAccessorMode),
    QN_ROUTINE(paneStringGetter),
    QN_ROUTINE(paneStringSetter),
    QN_ROUTINE(paneBoolGetter),
    QN_ROUTINE(paneBoolSetter),
    QN_ROUTINE(paneIntGetter),
    QN_ROUTINE(paneIntSetter),
    QN_ROUTINE(paneObjGetter),
    QN_ROUTINE(paneObjSetter),
    QN_ROUTINE(paneShortGetter),
    QN_ROUTINE(paneShortSetter),
    QN_ROUTINE(ControlTextFontSetter),
    QN_ROUTINE(ControlTextSizeSetter),
    QN_ROUTINE(ControlBoldSetter),
    QN_ROUTINE(ControlItalicSetter),
    QN_ROUTINE(ControlUnderlineSetter),
    QN_ROUTINE(ControlFontFlagGetter),

    // The check box's and the radio button's action objects, whose classes
    // are made on first request and so stand in no class row.
    QN_ROUTINE(checkBoxActionDestructor),
    QN_ROUTINE(cbaAddActionNotificationReceiver),
    QN_ROUTINE(cbaRemoveActionNotificationReceiver),
    QN_ROUTINE(radioButtonActionDestructor),
    QN_ROUTINE(rbaAddActionNotificationReceiver),
    QN_ROUTINE(rbaRemoveActionNotificationReceiver),
};

constexpr RoutineList kControlsEntryPoints = kRows;
