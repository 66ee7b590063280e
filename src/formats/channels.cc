/*
 * Closes the run's channels one at a time, the user list before the report.
 */
#include "formats/channels.h"

namespace quillmar {
namespace {

template <class Channel>
void close_and_give_back(std::optional<Channel>& channel, const CallSite& site) {
  // Taken out of its slot first: if the close throws, `any_open` no longer counts this channel.
  Channel closing = std::move(*channel);
  channel.reset();
  closing.close(site);
}

}  // namespace

void Channels::close_next(const CallSite& site) {
  if (user_list) {
    close_and_give_back(user_list, site);
  } else if (report) {
    close_and_give_back(report, site);
  }
}

void Channels::close_all(const CallSite& site) {
  while (any_open()) close_next(site);
}

}  // namespace quillmar
