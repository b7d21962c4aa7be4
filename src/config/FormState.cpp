#include "config/FormState.h"

#include "config/SettingsModel.h"

namespace orbel::config {
namespace {

// Lives as a child of the model, so it is created and destroyed with it.
class FormStateHolder : public QObject {
    Q_OBJECT
public:
    explicit FormStateHolder(QObject* parent)
        : QObject(parent)
    {
        setObjectName(QStringLiteral("orbelFormState"));
    }
    FormState state;
};

} // namespace

FormState& StateOf(SettingsModel& model)
{
    auto* holder = model.findChild<FormStateHolder*>(QStringLiteral("orbelFormState"), Qt::FindDirectChildrenOnly);
    if (!holder)
        holder = new FormStateHolder(&model);
    return holder->state;
}

const FormState& StateOf(const SettingsModel& model)
{
    return StateOf(const_cast<SettingsModel&>(model));
}

} // namespace orbel::config

#include "FormState.moc"
