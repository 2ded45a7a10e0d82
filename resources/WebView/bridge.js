// Offers one object of the application to the page as
// window.webkit.messageHandlers.<name>.postMessage(body), where <name> is the
// web channel object's name ("bridge" unless the including script declares
// vdBridgeHandlerName around it). Posts made before the web channel is
// connected are queued and delivered in order.
(function (name) {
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
    var handlers = {};
    handlers[name] = handler;
    window.webkit = { messageHandlers: handlers };
    Object.freeze(window.webkit.messageHandlers);
    Object.freeze(window.webkit);

    function connect() {
        if (typeof qt === 'undefined' || !qt.webChannelTransport) {
            setTimeout(connect, 5);
            return;
        }
        var channel = new QWebChannel(qt.webChannelTransport, function (channel) {
            bridge = channel.objects[name];
            var pending = queue;
            queue = [];
            for (var i = 0; i < pending.length; i++) {
                bridge.postMessage(pending[i]);
            }
        });
        // The transport outlives a reload: answers to the document before it
        // (whose ids this one numbers again from 0) may still come, and one
        // that no call of this document waits for is dropped, not called.
        var answer = channel.handleResponse;
        channel.handleResponse = function (message) {
            if (message && typeof channel.execCallbacks[message.id] === 'function') {
                answer(message);
            }
        };
    }
    connect();
})(typeof vdBridgeHandlerName === 'string' ? vdBridgeHandlerName : 'bridge');
