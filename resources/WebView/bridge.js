// Offers the application's "bridge" to the transcript page as
// window.webkit.messageHandlers.bridge.postMessage(body). Posts made before
// the web channel is connected are queued and delivered in order.
(function () {
    'use strict';
    var queue = [];
    var bridge = null;
    var handler = {
        postMessage: function (body) {
            if (bridge) {
                bridge.postMessage(body);
            } else {
                queue.push(body);
            }
        }
    };
    window.webkit = { messageHandlers: { bridge: handler } };
    Object.freeze(window.webkit.messageHandlers);
    Object.freeze(window.webkit);

    function connect() {
        if (typeof qt === 'undefined' || !qt.webChannelTransport) {
            setTimeout(connect, 5);
            return;
        }
        new QWebChannel(qt.webChannelTransport, function (channel) {
            bridge = channel.objects.bridge;
            var pending = queue;
            queue = [];
            for (var i = 0; i < pending.length; i++) {
                bridge.postMessage(pending[i]);
            }
        });
    }
    connect();
})();
