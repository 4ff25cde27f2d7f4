#include "remote/google/MeetingCenter.h"

namespace tarnwick {

MeetingCenter& MeetingCenter::shared()
{
    static MeetingCenter* centre = new MeetingCenter;
    return *centre;
}

void MeetingCenter::setShowsButton(bool shows)
{
    if (showsButton_ == shows)
        return;
    showsButton_ = shows;
    Q_EMIT showsButtonChanged();
}

} // namespace tarnwick
