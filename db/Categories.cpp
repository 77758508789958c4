#include "db/Categories.h"

namespace Categories {

const QVector<MiddleCategory> &middle()
{
    static const QVector<MiddleCategory> table = {
        {1, QStringLiteral("基礎理論"), QStringLiteral("基礎理論")},
        {2, QStringLiteral("アルゴリズムとプログラミング"), QStringLiteral("基礎理論")},
        {3, QStringLiteral("コンピュータ構成要素"), QStringLiteral("コンピュータシステム")},
        {4, QStringLiteral("システム構成要素"), QStringLiteral("コンピュータシステム")},
        {5, QStringLiteral("ソフトウェア"), QStringLiteral("コンピュータシステム")},
        {6, QStringLiteral("ハードウェア"), QStringLiteral("コンピュータシステム")},
        {7, QStringLiteral("ヒューマンインタフェース"), QStringLiteral("技術要素")},
        {8, QStringLiteral("マルチメディア"), QStringLiteral("技術要素")},
        {9, QStringLiteral("データベース"), QStringLiteral("技術要素")},
        {10, QStringLiteral("ネットワーク"), QStringLiteral("技術要素")},
        {11, QStringLiteral("セキュリティ"), QStringLiteral("技術要素")},
        {12, QStringLiteral("システム開発技術"), QStringLiteral("開発技術")},
        {13, QStringLiteral("ソフトウェア開発管理技術"), QStringLiteral("開発技術")},
        {14, QStringLiteral("プロジェクトマネジメント"), QStringLiteral("プロジェクトマネジメント")},
        {15, QStringLiteral("サービスマネジメント"), QStringLiteral("サービスマネジメント")},
        {16, QStringLiteral("システム監査"), QStringLiteral("サービスマネジメント")},
        {17, QStringLiteral("システム戦略"), QStringLiteral("システム戦略")},
        {18, QStringLiteral("システム企画"), QStringLiteral("システム戦略")},
        {19, QStringLiteral("経営戦略マネジメント"), QStringLiteral("経営戦略")},
        {20, QStringLiteral("技術戦略マネジメント"), QStringLiteral("経営戦略")},
        {21, QStringLiteral("ビジネスインダストリ"), QStringLiteral("経営戦略")},
        {22, QStringLiteral("企業活動"), QStringLiteral("企業と法務")},
        {23, QStringLiteral("法務"), QStringLiteral("企業と法務")},
    };
    return table;
}

QStringList middleNames()
{
    QStringList names;
    for (const MiddleCategory &c : middle())
        names << c.name;
    return names;
}

QStringList majorNames()
{
    QStringList names;
    for (const MiddleCategory &c : middle())
        if (!names.contains(c.major))
            names << c.major;
    return names;
}

QStringList examNames()
{
    QStringList names{QStringLiteral("2023年基本情報科目A")};
    for (int year = 2019; year >= 2004; --year) {
        names << QStringLiteral("%1年秋期基本情報").arg(year);
        names << QStringLiteral("%1年春期基本情報").arg(year);
    }
    return names;
}

const MiddleCategory *findMiddle(const QString &name)
{
    for (const MiddleCategory &c : middle())
        if (c.name == name)
            return &c;
    return nullptr;
}

}  // namespace Categories
