#include "design/models/KeyedListModel.h"
