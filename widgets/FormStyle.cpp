#include "widgets/FormStyle.h"

#include <QApplication>
#include <QColor>
#include <QLabel>
#include <QLayout>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>
#include <QWidget>
#include <algorithm>

namespace {

void applyTo(QWidget *w)
{
    QFont font = w->font();
    bool fontChanged = false;
    if (const QVariant size = w->property("pixelSize"); size.isValid()) {
        font.setPixelSize(size.toInt());
        fontChanged = true;
    }
    if (const QVariant bold = w->property("bold"); bold.isValid()) {
        font.setBold(bold.toBool());
        fontChanged = true;
    }
    if (const QVariant underline = w->property("underline"); underline.isValid()) {
        font.setUnderline(underline.toBool());
        fontChanged = true;
    }
    if (fontChanged)
        w->setFont(font);

    const QVariant text = w->property("textColor");
    const QVariant base = w->property("baseColor");
    if (!text.isValid() && !base.isValid())
        return;
    QPalette palette = w->palette();
    if (text.isValid()) {
        const QColor c = text.value<QColor>();
        palette.setColor(QPalette::WindowText, c);
        palette.setColor(QPalette::Text, c);
        palette.setColor(QPalette::ButtonText, c);
    }
    if (base.isValid())
        palette.setColor(QPalette::Base, base.value<QColor>());
    w->setPalette(palette);
}

}  // namespace

void applyFormStyle(QWidget *root)
{
    const QList<QWidget *> widgets = root->findChildren<QWidget *>();
    for (QWidget *w : widgets)
        applyTo(w);
    for (QWidget *w : widgets) {
        // Plain captions only: figure views and other label-based widgets keep their frames.
        const bool caption = w->metaObject() == &QLabel::staticMetaObject;
        const bool inLayout = w->parentWidget() && w->parentWidget()->layout();
        if (caption && !static_cast<QLabel *>(w)->wordWrap() && !inLayout)
            w->adjustSize();
    }
}

void applyApplicationLook()
{
    // A proportional Japanese UI face: the fixed layout was made for one, and captions fit as intended.
    QFont font(QStringLiteral("IPAPGothic"));
    font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")});
    font.setPixelSize(15);
    QApplication::setFont(font);
}

void applyApplicationLanguage()
{
    auto *translator = new QTranslator(qApp);
    if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    else
        delete translator;
}

void resizeWithinScreen(QWidget *window, const QSize &wanted, int extraWidthWhenCut)
{
    const QRect area = window->screen()->availableGeometry();
    // Room for the title bar and the frame that the window system adds around the window.
    const QSize frame =
        window->isVisible() ? window->frameGeometry().size() - window->geometry().size() : QSize(16, 40);
    QSize fitting = wanted.boundedTo(area.size() - frame);
    if (fitting.height() < wanted.height())
        fitting.setWidth(std::min(wanted.width() + extraWidthWhenCut, area.width() - frame.width()));
    window->resize(fitting);
    window->move(area.left() + std::max(0, (area.width() - fitting.width() - frame.width()) / 2),
                 area.top() + std::max(0, (area.height() - fitting.height() - frame.height()) / 2));
}
