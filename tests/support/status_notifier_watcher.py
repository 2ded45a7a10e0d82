'''A StatusNotifierWatcher with a host, for tray tests (python3-dbusmock).

Items register by their bus name; an item whose name leaves the bus is
forgotten, as a real watcher does.
'''

import dbus

BUS_NAME = 'org.kde.StatusNotifierWatcher'
MAIN_OBJ = '/StatusNotifierWatcher'
MAIN_IFACE = 'org.kde.StatusNotifierWatcher'
SYSTEM_BUS = False


def load(mock, parameters):
    def items():
        return [str(i) for i in mock.Get(MAIN_IFACE, 'RegisteredStatusNotifierItems')]

    def set_items(names):
        mock.UpdateProperties(MAIN_IFACE, {
            'RegisteredStatusNotifierItems': dbus.Array(names, signature='s')})

    def register(name):
        names = items()
        if name not in names:
            set_items(names + [name])
            mock.EmitSignal(MAIN_IFACE, 'StatusNotifierItemRegistered', 's', [name])

    def owner_changed(name, old_owner, new_owner):
        names = items()
        if new_owner == '' and name in names:
            names.remove(name)
            set_items(names)
            mock.EmitSignal(MAIN_IFACE, 'StatusNotifierItemUnregistered', 's', [name])

    mock.register_item = register
    mock.AddProperties(MAIN_IFACE, dbus.Dictionary({
        'IsStatusNotifierHostRegistered': dbus.Boolean(True),
        'ProtocolVersion': dbus.Int32(0),
        'RegisteredStatusNotifierItems': dbus.Array([], signature='s'),
    }, signature='sv'))
    mock.AddMethod(MAIN_IFACE, 'RegisterStatusNotifierItem', 's', '',
                   'self.register_item(str(args[0]))')
    mock.AddMethod(MAIN_IFACE, 'RegisterStatusNotifierHost', 's', '', '')
    dbus.SessionBus().add_signal_receiver(
        owner_changed, signal_name='NameOwnerChanged', dbus_interface='org.freedesktop.DBus',
        path='/org/freedesktop/DBus')
