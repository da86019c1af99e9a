// The viewer's help topics: a title and a body per topic, by resource id.
// A body starts with an empty line, has its headings in capitals and ends
// each paragraph with a blank before its CR LF.
#pragma once

enum ViewHelpId {
    ViewHelpUnknownTitle = 401,
    ViewHelpUnknownBody = 402,
    ViewHelpOverviewTitle = 403,
    ViewHelpOverviewBody = 404,
    ViewHelpOpenTitle = 405,
    ViewHelpOpenBody = 406,
    ViewHelpDisplayTitle = 407,
    ViewHelpDisplayBody = 408,
    ViewHelpNamingTitle = 409,
    ViewHelpNamingBody = 410,
    ViewHelpGoToTitle = 411,
    ViewHelpGoToBody = 412,
    ViewHelpContentsTitle = 413,
    ViewHelpContentsBody = 414,
};

// The text of a title or body id; "" for an id without one.
const char* ViewHelpText(int id);

struct ViewHelpTopic {
    int titleId;
    int bodyId;
};

// The topics the Help Contents list shows, in their order.
constexpr ViewHelpTopic kViewListedTopics[] = {
    {ViewHelpOverviewTitle, ViewHelpOverviewBody}, {ViewHelpOpenTitle, ViewHelpOpenBody},
    {ViewHelpDisplayTitle, ViewHelpDisplayBody},   {ViewHelpNamingTitle, ViewHelpNamingBody},
    {ViewHelpGoToTitle, ViewHelpGoToBody},
};

// A list item's value: the title id in the low 16 bits, the body id in the high 16 bits.
constexpr unsigned ViewHelpItemValue(ViewHelpTopic topic) {
    return (static_cast<unsigned>(topic.bodyId) << 16) | (static_cast<unsigned>(topic.titleId) & 0xFFFFu);
}
constexpr ViewHelpTopic ViewHelpItemTopic(unsigned value) {
    return {static_cast<int>(value & 0xFFFFu), static_cast<int>(value >> 16)};
}
