#include "widgets/RadioGroup.h"

#include <QGroupBox>
#include <QRadioButton>

int chosenItem(const QGroupBox *group)
{
    const QList<QRadioButton *> items = group->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
    for (int i = 0; i < items.size(); ++i)
        if (items[i]->isChecked())
            return i;
    return -1;
}
