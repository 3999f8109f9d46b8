#pragma once

#include "foundation/Deliveries.h"

#include <optional>
#include <utility>

// The store purchase or rewarded video the shop screen (or its daily reward) has asked the Java
// side for and not yet paid. A request says what its result grants, so that the Java side's
// callback books the delivery at once; a new request replaces one that never completed, with
// whatever result that one could still deliver. The screen polls for the result every frame:
// IS_ITEM_PURCHASED answers a store purchase, both reward flags a video.
namespace shop {

enum class RequestKind { None, Store, Video };
struct Request {
    RequestKind kind = RequestKind::None;
    int tab = 0;
    int card = 0;
};

class Requests {
public:
    // A result that has arrived: the request it answers and the delivery booked for it.
    struct Paid {
        Request request;
        deliveries::Ticket ticket = 0;
    };

    // Ends the request before (its flag and its delivery), then asks for this one, booking what
    // `grantOf()` says its result grants.
    template <class GrantOf> void Send(const Request& request, GrantOf&& grantOf) {
        EndEarlier();
        pending = request;
        Ask(std::forward<GrantOf>(grantOf)());
    }
    // The pending request, once its result has arrived (the request is over then).
    std::optional<Paid> TakeResult();
    // Ends the pending request if it is a video for `card`: its result can no longer pay.
    void DropVideo(int card);

    const Request& Pending() const { return pending; }

    // What the result of card 1..8 of a pack tab grants, as saved changes (nothing elsewhere).
    static deliveries::Grant PackGrant(int tab, int card);

private:
    void EndEarlier();
    void Ask(deliveries::Grant grant);

    Request pending;
    deliveries::Ticket ticket = 0;
};

} // namespace shop
